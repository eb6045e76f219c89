/*
 * Creates WebKit web contexts for window definitions and shares them. context_for keys each
 * context by its data folder, or "incognito", plus the proxy's text, so windows alike in both
 * share one context. A new key gets a data manager, the proxy, the own-page scheme and the
 * download watcher. The data manager is ephemeral for incognito windows; otherwise its folders are
 * made private first and it gets a SQLite cookie store. data_folders_for uses the definition's
 * data directory with a "cache" folder inside it, or else the identifier under the user's data and
 * cache folders.
 */
#include "shell/backend/gtk/web_contexts.h"

#include <glib.h>

#include "platform/private_folder.h"
#include "shell/backend/gtk/downloads.h"
#include "shell/backend/gtk/own_page_scheme.h"
#include "shell/fixed_names.h"

namespace velmo::shell::gtk {
namespace {

// The file of the cookie store, in the data folder.
constexpr std::string_view kCookieFile = "cookies.sqlite";

// The user's folders, made private before anything is written into them; a
// folder that cannot be made so is named on standard error, and WebKit
// carries on as it can.
void make_folders_private(const DataFolders& folders, platform::NonBlockingWriter& lines) {
    // Each folder is tried on its own: a failure on the data folder still lets the cache folder be
    // made private.
    for (const auto& folder : {folders.data, folders.cache}) {
        if (const auto reason = platform::make_private_folder(folder)) {
            lines.write(std::string(kShellName) + ": the web view's folder could not be made private: " + *reason +
                        "\n");
        }
    }
}

GObjectPtr<WebKitWebsiteDataManager> data_manager(const context::WindowDefinition& definition,
                                                  std::string_view identifier, platform::NonBlockingWriter& lines) {
    // An ephemeral manager keeps nothing on disk, so no folders are made or named and no cookie
    // file is set.
    if (definition.incognito) return GObjectPtr<WebKitWebsiteDataManager>(webkit_website_data_manager_new_ephemeral());
    const DataFolders folders = data_folders_for(definition, identifier);
    make_folders_private(folders, lines);
    GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
        "base-data-directory", folders.data.c_str(), "base-cache-directory", folders.cache.c_str(), nullptr));
    // Without a store WebKit keeps cookies in memory only. SQLite's store
    // keeps the cookies that have a lifetime; session cookies end with the run.
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager.get()),
                                                 (folders.data / kCookieFile).c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

std::string context_key(const context::WindowDefinition& definition, std::string_view identifier) {
    // All incognito windows without a proxy share the key "incognito", and so one ephemeral
    // context.
    std::string key = definition.incognito ? std::string("incognito")
                                           : data_folders_for(definition, identifier).data.string();
    // The newline separates folder and proxy, so the same folder with another proxy, or with none,
    // gets a context of its own.
    if (definition.proxyUrl) key += "\n" + definition.proxyUrl->text();
    return key;
}

}  // namespace

DataFolders data_folders_for(const context::WindowDefinition& definition, std::string_view identifier) {
    // For example, a data directory D gives D for data and D/cache for the cache.
    if (definition.dataDirectory) return DataFolders{*definition.dataDirectory, *definition.dataDirectory / "cache"};
    const std::filesystem::path name(identifier);
    // The identifier names a folder inside each of the user's folders, so separate identifiers
    // keep separate data.
    return DataFolders{std::filesystem::path(g_get_user_data_dir()) / name,
                       std::filesystem::path(g_get_user_cache_dir()) / name};
}

WebKitWebContext* WebContexts::context_for(const context::WindowDefinition& definition,
                                           std::string_view identifier, const OwnPageServer& own_pages) {
    const std::string key = context_key(definition, identifier);
    // A found context is returned as it is: `own_pages` is used only when a context is made, as
    // serve_own_pages must run once per context.
    if (const auto found = contexts_.find(key); found != contexts_.end()) return found->second.get();

    const auto manager = data_manager(definition, identifier, lines_);
    if (definition.proxyUrl) {
        // No hosts bypass the proxy: every request goes through it.
        WebKitNetworkProxySettings* proxy =
            webkit_network_proxy_settings_new(definition.proxyUrl->text().c_str(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(manager.get(), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
                                                               proxy);
        webkit_network_proxy_settings_free(proxy);
    }
    // The manager is handed over as a construct property; the local reference is released on
    // return.
    GObjectPtr<WebKitWebContext> context(WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(), nullptr)));
    serve_own_pages(context.get(), own_pages);
    downloads_.watch(context.get());
    // The map owns the context; the returned pointer stays valid as long as this object and
    // carries no reference for the caller.
    return contexts_.emplace(key, std::move(context)).first->second.get();
}

}  // namespace velmo::shell::gtk
