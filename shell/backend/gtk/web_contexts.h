#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "context/config/window_definition.h"
#include "platform/non_blocking_writer.h"
#include "shell/assets/own_page_response.h"
#include "shell/backend/gtk/downloads.h"
#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {

// Where a web view keeps its data (storage, cookies) and its cache.
struct DataFolders {
    std::filesystem::path data;
    std::filesystem::path cache;
    bool operator==(const DataFolders&) const = default;
};

// By default, a folder named by the application's identifier under the
// user's data and under the user's cache folder; a definition's
// `dataDirectory` holds both itself (the cache in its "cache" sub-folder).
DataFolders data_folders_for(const context::WindowDefinition& definition, std::string_view identifier);

// The web contexts of the process, one for each distinct set of data
// settings, made on first use and kept for the life of the backend.
class WebContexts {
public:
    // `downloads` takes every download of the contexts, `lines` the lines for
    // standard error; both outlive the contexts.
    WebContexts(Downloads& downloads, platform::NonBlockingWriter& lines) : downloads_(downloads), lines_(lines) {}

    // The context for a window: its data folders (or none at all, for an
    // incognito window) and its proxy. A new context serves the shell's own
    // page protocol through `own_pages`; its folders are made private to the
    // user (0700) first, and its cookies with a lifetime are kept in the data
    // folder's "cookies.sqlite" (WebKit's SQLite store) across runs.
    WebKitWebContext* context_for(const context::WindowDefinition& definition, std::string_view identifier,
                                  const OwnPageServer& own_pages);

private:
    Downloads& downloads_;
    platform::NonBlockingWriter& lines_;
    std::map<std::string, GObjectPtr<WebKitWebContext>> contexts_;
};

}  // namespace velmo::shell::gtk
