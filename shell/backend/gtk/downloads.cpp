#include "shell/backend/gtk/downloads.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <memory>
#include <string>

#include "shell/backend/gtk/download_names.h"
#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/fixed_names.h"

namespace velmo::shell::gtk {
namespace {

// What the program knows of one download, owned by the download object.
struct DownloadRecord {
    std::filesystem::path path;
    FileIdentity created;
    bool reserved = false;
    bool failed = false;
    platform::NonBlockingWriter* lines = nullptr;
};

constexpr const char* kRecordKey = "usher-download-record";

void print_line(const DownloadRecord& record, const std::string& text) {
    record.lines->write(std::string(kShellName) + ": " + text + "\n");
}

DownloadRecord* record_of(WebKitDownload* download) {
    return static_cast<DownloadRecord*>(g_object_get_data(G_OBJECT(download), kRecordKey));
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer /*unused*/) noexcept {
    DownloadRecord* record = record_of(download);
    const std::filesystem::path folder = download_folder();
    FileIdentity created;
    const auto name =
        reserve_download_name(safe_download_name(suggested == nullptr ? "" : suggested),
                              [&](const std::string& candidate) { return reserve_in_folder(folder, candidate, created); });
    if (record == nullptr) {
        webkit_download_cancel(download);
        return TRUE;
    }
    if (!name) {
        print_line(*record, "a download was refused: no free name in " + folder.string());
        webkit_download_cancel(download);
        return TRUE;
    }
    record->path = folder / *name;
    record->created = created;
    record->reserved = true;
    // The file at this path is the empty one made just now: WebKit may
    // replace that, and nothing else.
    webkit_download_set_allow_overwrite(download, TRUE);
    GText uri(g_filename_to_uri(record->path.c_str(), nullptr, nullptr));
    webkit_download_set_destination(download, uri.get());
    return TRUE;
}

void on_failed(WebKitDownload* download, GError* error, gpointer /*unused*/) noexcept {
    DownloadRecord* record = record_of(download);
    if (record == nullptr) return;
    record->failed = true;
    if (!record->reserved) return;
    // WebKit removes what it wrote; the empty file made for the download is
    // removed here if it is still there, and nothing of the same name that
    // is not that file.
    remove_if_same_file(record->path, record->created);
    print_line(*record, "a download failed (" + std::string(error != nullptr ? error->message : "unknown reason") +
               "); nothing of it is kept: " + record->path.string());
}

void on_finished(WebKitDownload* download, gpointer /*unused*/) noexcept {
    const DownloadRecord* record = record_of(download);
    if (record == nullptr || record->failed || !record->reserved) return;
    print_line(*record, "saved a download as " + record->path.string());
}

void on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer lines) noexcept {
    // The download object owns its record and releases it with itself.
    auto record = std::make_unique<DownloadRecord>();
    record->lines = static_cast<platform::NonBlockingWriter*>(lines);
    g_object_set_data_full(G_OBJECT(download), kRecordKey, record.release(),
                           [](gpointer owned) { delete static_cast<DownloadRecord*>(owned); });
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

std::filesystem::path download_folder() {
    if (const gchar* named = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); named != nullptr) {
        if (g_mkdir_with_parents(named, 0700) == 0) return named;
    }
    return g_get_home_dir();
}

void keep_downloads_safe(WebKitWebContext* context, platform::NonBlockingWriter& lines) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &lines);
}

}  // namespace velmo::shell::gtk
