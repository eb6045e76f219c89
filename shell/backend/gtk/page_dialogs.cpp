#include "shell/backend/gtk/page_dialogs.h"

#include <gtk/gtkunixprint.h>

#include <utility>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/print_job.h"

namespace velmo::shell::gtk {
namespace {

// The print dialog open for a web view, kept on the view while it is open.
constexpr const char* kOpenPrintDialog = "usher-open-print-dialog";
// The spool that pages for a printer pass through, kept on the view.
constexpr const char* kPrintSpool = "usher-print-spool";
using HeldSpool = std::weak_ptr<PrintSpool>;

// What WebKit's own print dialog offers.
constexpr GtkPrintCapabilities kPrintCapabilities = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT | GTK_PRINT_CAPABILITY_PAGE_SET |
    GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
    GTK_PRINT_CAPABILITY_SCALE);

void on_print_response(GtkDialog* dialog, gint response, gpointer view) noexcept {
    if (response == GTK_RESPONSE_OK) {
        auto* chooser = GTK_PRINT_UNIX_DIALOG(dialog);
        const GObjectPtr<GtkPrintSettings> settings(gtk_print_unix_dialog_get_settings(chooser));
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(chooser)) {
            const auto* spool = static_cast<const HeldSpool*>(g_object_get_data(G_OBJECT(view), kPrintSpool));
            print_page(WEBKIT_WEB_VIEW(view), printer, settings.get(), gtk_print_unix_dialog_get_page_setup(chooser),
                       spool != nullptr ? *spool : HeldSpool());
        }
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_print_dialog_destroyed(GtkWidget* /*dialog*/, gpointer view) noexcept {
    g_object_set_data(G_OBJECT(view), kOpenPrintDialog, nullptr);
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer /*unused*/) noexcept {
    // Handled here either way, so WebKit never runs its modal dialog.
    if (g_object_get_data(G_OBJECT(view), kOpenPrintDialog) != nullptr) return TRUE;

    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
    auto* chooser = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_print_unix_dialog_set_manual_capabilities(chooser, kPrintCapabilities);
    gtk_print_unix_dialog_set_embed_page_setup(chooser, TRUE);
    if (GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation)) {
        gtk_print_unix_dialog_set_settings(chooser, settings);
    }
    if (GtkPageSetup* setup = webkit_print_operation_get_page_setup(operation)) {
        gtk_print_unix_dialog_set_page_setup(chooser, setup);
    }
    // The page's print request ends when this handler returns, whatever the
    // user then chooses; its operation is not used again (print_page prints
    // with one of its own).
    g_signal_connect_object(dialog, "response", G_CALLBACK(on_print_response), view, GConnectFlags{});
    g_object_set_data(G_OBJECT(view), kOpenPrintDialog, dialog);
    g_signal_connect_object(dialog, "destroy", G_CALLBACK(on_print_dialog_destroyed), view, GConnectFlags{});
    gtk_widget_show(dialog);
    return TRUE;
}

}  // namespace

void keep_print_dialogs_closable(WebKitWebView* view, std::weak_ptr<PrintSpool> spool) {
    g_object_set_data_full(G_OBJECT(view), kPrintSpool, new HeldSpool(std::move(spool)),
                           [](gpointer held) noexcept { delete static_cast<HeldSpool*>(held); });
    g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

bool carry_out_close_request(GdkEvent* event) {
    if (event->type != GDK_DELETE || event->any.window == nullptr) return false;
    gpointer owner = nullptr;
    gdk_window_get_user_data(event->any.window, &owner);
    if (owner == nullptr || !GTK_IS_WINDOW(owner)) return false;
    GtkWidget* window = GTK_WIDGET(owner);
    g_object_ref(window);
    if (gtk_widget_event(window, event) == FALSE) gtk_widget_destroy(window);
    g_object_unref(window);
    return true;
}

}  // namespace velmo::shell::gtk
