#include "shell/backend/gtk/print_job.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/backend/gtk/gobject_ptr.h"

// webkit_print_operation_print() looks the printer up by the name in its
// settings, and that look-up runs a loop of its own until the printer is
// listed. The printer that writes files is listed at once; any other printer
// only when its print server answers, which may be never. So WebKit is only
// ever given the file printer: the pages go straight to the user's file, or
// to a private spool file (print_spool.h) that a GtkPrintJob then sends to
// the chosen printer without waiting.

namespace velmo::shell::gtk {
namespace {

// GTK's backend that prints to files; WebKit tells it apart the same way.
constexpr const char* kFileBackendType = "GtkPrintBackendFile";

// What the pages written for the file printer already carry (copies, page
// choice, layout, scale): the printer that gets them must not do it again.
constexpr const char* kSettingsDoneInThePages[] = {
    GTK_PRINT_SETTINGS_N_COPIES,    GTK_PRINT_SETTINGS_COLLATE,   GTK_PRINT_SETTINGS_REVERSE,
    GTK_PRINT_SETTINGS_PRINT_PAGES, GTK_PRINT_SETTINGS_PAGE_RANGES, GTK_PRINT_SETTINGS_PAGE_SET,
    GTK_PRINT_SETTINGS_NUMBER_UP,   GTK_PRINT_SETTINGS_NUMBER_UP_LAYOUT, GTK_PRINT_SETTINGS_SCALE};

bool writes_files(GtkPrinter* printer) {
    GtkPrintBackend* backend = gtk_printer_get_backend(printer);
    return backend != nullptr && g_strcmp0(G_OBJECT_TYPE_NAME(backend), kFileBackendType) == 0;
}

using FoundName = std::shared_ptr<std::optional<std::string>>;

// The name of the printer that writes files, without waiting: GTK's file
// backend lists its one printer as it loads, so it is found, and the
// enumeration stopped, before gtk_enumerate_printers returns.
std::optional<std::string> file_printer_name() {
    auto found = std::make_shared<std::optional<std::string>>();
    gtk_enumerate_printers(
        [](GtkPrinter* printer, gpointer data) noexcept -> gboolean {
            if (!writes_files(printer)) return FALSE;
            **static_cast<FoundName*>(data) = gtk_printer_get_name(printer);
            return TRUE;
        },
        new FoundName(found), [](gpointer data) noexcept { delete static_cast<FoundName*>(data); }, FALSE);
    return *found;
}

// Where the written pages go after WebKit: a printer that is not a file.
struct Forwarding {
    GObjectPtr<GtkPrinter> printer;
    GObjectPtr<GtkPrintSettings> settings;
    GObjectPtr<GtkPageSetup> setup;
    std::weak_ptr<PrintSpool> spool;
    SpoolFile spool_file;
    std::string title;
};

// One printing of a page, from WebKit's operation to its end.
struct PrintRun {
    GObjectPtr<WebKitPrintOperation> operation;
    std::optional<Forwarding> forwarding;
    bool failed = false;
};

// A print job under way, with the spool file it reads from.
struct SentJob {
    GObjectPtr<GtkPrintJob> job;
    platform::UniqueFd pages;
};

void send_to_printer(Forwarding& forwarding, PrintSpool& spool) {
    auto pages = spool.take_pages(forwarding.spool_file, gtk_printer_get_name(forwarding.printer.get()));
    if (!pages) return;
    auto sent = std::make_unique<SentJob>();
    sent->pages = std::move(*pages);
    sent->job.reset(gtk_print_job_new(forwarding.title.c_str(), forwarding.printer.get(),
                                      forwarding.settings.get(), forwarding.setup.get()));
    GError* error = nullptr;
    if (gtk_print_job_set_source_fd(sent->job.get(), sent->pages.get(), &error) == FALSE) {
        g_clear_error(&error);
        return;
    }
    GtkPrintJob* job = sent->job.get();
    gtk_print_job_send(
        job, [](GtkPrintJob*, gpointer, const GError*) noexcept {}, sent.release(),
        [](gpointer held) noexcept { delete static_cast<SentJob*>(held); });
}

void on_print_failed(WebKitPrintOperation*, GError*, gpointer run) noexcept {
    static_cast<PrintRun*>(run)->failed = true;
}

void on_print_finished(WebKitPrintOperation* operation, gpointer data) noexcept {
    const std::unique_ptr<PrintRun> run(static_cast<PrintRun*>(data));
    g_signal_handlers_disconnect_by_data(operation, data);
    if (!run->forwarding) return;
    // Gone with the backend, and with it every spool file.
    const std::shared_ptr<PrintSpool> spool = run->forwarding->spool.lock();
    if (!spool) return;
    if (run->failed) {
        spool->discard(run->forwarding->spool_file);
        return;
    }
    send_to_printer(*run->forwarding, *spool);
}

std::string job_title(WebKitWebView* view) {
    const gchar* title = webkit_web_view_get_title(view);
    if (title != nullptr && *title != '\0') return title;
    const gchar* address = webkit_web_view_get_uri(view);
    return address != nullptr ? address : "";
}

}  // namespace

void print_page(WebKitWebView* view, GtkPrinter* printer, GtkPrintSettings* settings, GtkPageSetup* setup,
                std::weak_ptr<PrintSpool> spool) {
    auto run = std::make_unique<PrintRun>();
    const GObjectPtr<GtkPrintSettings> page_settings(gtk_print_settings_copy(settings));
    if (writes_files(printer)) {
        gtk_print_settings_set_printer(page_settings.get(), gtk_printer_get_name(printer));
    } else {
        const std::shared_ptr<PrintSpool> files = spool.lock();
        if (!files) return;
        const auto file_printer = file_printer_name();
        if (!file_printer) return;
        auto spool_file = files->make();
        if (!spool_file) return;
        const GText spool_uri(g_filename_to_uri(spool_file->pages().c_str(), nullptr, nullptr));
        if (spool_uri == nullptr) {
            files->discard(*spool_file);
            return;
        }
        gtk_print_settings_set_printer(page_settings.get(), file_printer->c_str());
        gtk_print_settings_set(page_settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, spool_uri.get());
        gtk_print_settings_set(page_settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");

        GObjectPtr<GtkPrintSettings> printer_settings(gtk_print_settings_copy(settings));
        for (const char* key : kSettingsDoneInThePages) gtk_print_settings_unset(printer_settings.get(), key);
        run->forwarding = Forwarding{GObjectPtr<GtkPrinter>(GTK_PRINTER(g_object_ref(printer))),
                                     std::move(printer_settings),
                                     GObjectPtr<GtkPageSetup>(GTK_PAGE_SETUP(g_object_ref(setup))),
                                     std::move(spool), std::move(*spool_file), job_title(view)};
    }

    // A fresh operation is asynchronous: WebKit ends the page's printing
    // when the pages are written. The one the page's print request came
    // with is synchronous, and once that request has returned nothing
    // would ever end it.
    run->operation.reset(webkit_print_operation_new(view));
    WebKitPrintOperation* operation = run->operation.get();
    webkit_print_operation_set_print_settings(operation, page_settings.get());
    webkit_print_operation_set_page_setup(operation, setup);
    g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), run.get());
    g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), run.release());
    // Held through the call: a printer WebKit cannot find ends the run
    // before the call returns.
    const GObjectPtr<WebKitPrintOperation> held(WEBKIT_PRINT_OPERATION(g_object_ref(operation)));
    webkit_print_operation_print(operation);
}

}  // namespace velmo::shell::gtk
