#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/non_blocking_writer.h"
#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {

// Where downloads are saved: the user's download folder (made when it is
// named but missing), or the home folder when the system names none or it
// cannot be made.
std::filesystem::path download_folder();

// Makes every download that starts in a watched context safe for the files
// already there and truthful about its end: it is saved in download_folder()
// under a safe name that nothing has yet, which the program creates itself so
// that WebKit only ever replaces, and on failure removes, that new file; the
// empty file WebKit puts in its place is then the one the program may remove,
// and nothing else of that name. A
// download whose body falls short of the length its response announced has
// failed, and its file is removed. Every download writes exactly one line on
// standard error, naming the saved file or saying that it failed (also before
// it had a name, and when the program ends first); the lines go through
// `lines`, so a page that starts downloads can never make the program wait
// for whatever reads standard error.
class Downloads {
public:
    // `lines` outlives this object.
    explicit Downloads(platform::NonBlockingWriter& lines);
    ~Downloads();

    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    void watch(WebKitWebContext* context);

    // The program is ending: every download still under way has its files
    // removed and its line written, now, without waiting for WebKit, whose
    // network process may already be gone.
    void end_all();

    struct Record;  // one download under way

    // For the download's callbacks.
    void write_line(const std::optional<std::string>& line);
    void forget(Record& record);

private:
    static void on_download_started(WebKitWebContext* context, WebKitDownload* download, gpointer self) noexcept;

    platform::NonBlockingWriter& lines_;
    std::vector<GObjectPtr<WebKitWebContext>> contexts_;
    std::map<WebKitDownload*, std::unique_ptr<Record>> running_;
};

}  // namespace velmo::shell::gtk
