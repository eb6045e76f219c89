#include "shell/backend/gtk/downloads.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <string>
#include <utility>

#include "shell/backend/gtk/download_names.h"
#include "shell/backend/gtk/download_report.h"
#include "shell/fixed_names.h"

namespace velmo::shell::gtk {

// What the program knows of one download under way; the user data of the
// download's signal handlers.
struct Downloads::Record {
    Downloads* owner = nullptr;
    GObjectPtr<WebKitDownload> download;
    DownloadReport report;
    FileIdentity created;
};

namespace {

using Record = Downloads::Record;

std::string content_encoding_of(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = response == nullptr ? nullptr : webkit_uri_response_get_http_headers(response);
    const char* value = headers == nullptr ? nullptr : soup_message_headers_get_one(headers, "Content-Encoding");
    return value == nullptr ? std::string() : std::string(value);
}

// What WebKit wrote beside the download's file while it ran.
std::filesystem::path unfinished_data_of(const std::filesystem::path& path) {
    return path.string() + std::string(kWorkFileSuffix);
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) noexcept {
    Record& record = *static_cast<Record*>(data);
    const std::filesystem::path folder = download_folder();
    FileIdentity created;
    const auto name =
        reserve_download_name(safe_download_name(suggested == nullptr ? "" : suggested),
                              [&](const std::string& candidate) { return reserve_in_folder(folder, candidate, created); });
    if (!name) {
        record.owner->write_line(record.report.refused(folder));
        webkit_download_cancel(download);
        return TRUE;
    }
    record.report.named(folder / *name);
    record.created = created;
    // The file at this path is the empty one made just now: WebKit may
    // replace that, and nothing else.
    webkit_download_set_allow_overwrite(download, TRUE);
    GText uri(g_filename_to_uri(record.report.path()->c_str(), nullptr, nullptr));
    webkit_download_set_destination(download, uri.get());
    return TRUE;
}

// WebKit makes the destination afresh (a new file renamed over the empty one
// made for the download): that new file, as long as it is empty, is the one
// the download may remove.
void on_created_destination(WebKitDownload* /*download*/, gchar* destination, gpointer data) noexcept {
    Record& record = *static_cast<Record*>(data);
    const auto& path = record.report.path();
    GText created(destination == nullptr ? nullptr : g_filename_from_uri(destination, nullptr, nullptr));
    if (!path || created == nullptr || *path != std::filesystem::path(created.get())) return;
    if (const auto identity = empty_file_identity(*path)) record.created = *identity;
}

// What a download that did not finish leaves: the empty file of its name, if
// it is still the one made for it, and the unfinished data beside it.
void remove_unfinished(const Record& record) {
    if (const auto& path = record.report.path()) {
        remove_if_same_file(*path, record.created);
        remove_download_data(unfinished_data_of(*path), std::nullopt);
    }
}

void on_failed(WebKitDownload* /*download*/, GError* error, gpointer data) noexcept {
    Record& record = *static_cast<Record*>(data);
    // WebKit removes what it wrote, unless its network process is gone; the
    // download's own files are removed here if they are still there, and
    // nothing of the same name that is not one of them.
    remove_unfinished(record);
    record.owner->write_line(record.report.failed(error != nullptr ? error->message : "unknown reason"));
}

// Emitted last for every download, after "failed" for one that failed.
void on_finished(WebKitDownload* download, gpointer data) noexcept {
    Record& record = *static_cast<Record*>(data);
    if (!record.report.ended()) {
        // WebKit reports a body that ended early as whole when nothing in
        // its framing showed the cut (an HTTP/1.0 body read to the end of
        // the connection): its announced length is checked here.
        const guint64 received = webkit_download_get_received_data_length(download);
        WebKitURIResponse* response = webkit_download_get_response(download);
        const guint64 announced = response == nullptr ? 0 : webkit_uri_response_get_content_length(response);
        if (const auto reason = incomplete_body_reason(received, announced, content_encoding_of(response))) {
            if (const auto& path = record.report.path()) remove_download_data(*path, received);
            record.owner->write_line(record.report.failed(*reason));
        } else {
            record.owner->write_line(record.report.saved());
        }
    }
    record.owner->forget(record);
}

}  // namespace

std::filesystem::path download_folder() {
    if (const gchar* named = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); named != nullptr) {
        if (g_mkdir_with_parents(named, 0700) == 0) return named;
    }
    return g_get_home_dir();
}

Downloads::Downloads(platform::NonBlockingWriter& lines) : lines_(lines) {}

Downloads::~Downloads() {
    for (const auto& context : contexts_) g_signal_handlers_disconnect_by_data(context.get(), this);
    for (const auto& [download, record] : running_) g_signal_handlers_disconnect_by_data(download, record.get());
}

void Downloads::watch(WebKitWebContext* context) {
    contexts_.emplace_back(GObjectPtr<WebKitWebContext>(WEBKIT_WEB_CONTEXT(g_object_ref(context))));
    g_signal_connect(context, "download-started", G_CALLBACK(&Downloads::on_download_started), this);
}

void Downloads::on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer self) noexcept {
    auto& downloads = *static_cast<Downloads*>(self);
    auto record = std::make_unique<Record>();
    record->owner = &downloads;
    record->download.reset(WEBKIT_DOWNLOAD(g_object_ref(download)));
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), record.get());
    g_signal_connect(download, "created-destination", G_CALLBACK(on_created_destination), record.get());
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), record.get());
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), record.get());
    downloads.running_[download] = std::move(record);
}

void Downloads::write_line(const std::optional<std::string>& line) {
    if (line) lines_.write(std::string(kShellName) + ": " + *line + "\n");
}

void Downloads::forget(Record& record) {
    WebKitDownload* download = record.download.get();
    g_signal_handlers_disconnect_by_data(download, &record);
    running_.erase(download);  // releases the record and its reference
}

void Downloads::end_all() {
    // WebKit is not asked to cancel: its network process may have ended
    // already (a SIGTERM to the whole process group), and a cancel then
    // crashes inside WebKit. The process ends next, and the network process
    // with it; the files are removed here.
    for (const auto& [download, record] : running_) {
        g_signal_handlers_disconnect_by_data(download, record.get());
        if (record->report.ended()) continue;
        remove_unfinished(*record);
        write_line(record->report.program_ended());
    }
    running_.clear();
}

}  // namespace velmo::shell::gtk
