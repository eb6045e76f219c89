/*
 * Builds a WebKit web view for a window request. The page scripts and the message handler go into
 * a new content manager, and the definition's choices go into new settings. Both are handed to the
 * view at construction together with the shared web context. Background colour, drag-and-drop,
 * link and print handling are set afterwards, and the caller gets the view and the content manager
 * as a pair.
 */
#include "shell/backend/gtk/web_view_setup.h"

#include <gtk/gtk.h>

#include <utility>

#include "shell/backend/gtk/navigation_policy.h"
#include "shell/backend/gtk/page_dialogs.h"

namespace velmo::shell::gtk {
namespace {

#ifdef NDEBUG
// Developer tools are on by default only in builds without NDEBUG; a definition's own devtools
// value overrides this.
constexpr bool kDevtoolsByDefault = false;
#else
constexpr bool kDevtoolsByDefault = true;
#endif

GObjectPtr<WebKitUserContentManager> content_with_scripts(const std::vector<std::string>& scripts) {
    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    for (const std::string& source : scripts) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), script);
        // Once added, the manager holds the script, so the local reference is dropped straight
        // away.
        webkit_user_script_unref(script);
    }
    // Without this registration, pages posting through window.webkit.messageHandlers would find no
    // handler named kScriptMessageHandler.
    webkit_user_content_manager_register_script_message_handler(content.get(), kScriptMessageHandler);
    return content;
}

GObjectPtr<WebKitSettings> settings_for(const context::WindowDefinition& definition) {
    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    if (definition.userAgent) webkit_settings_set_user_agent(settings.get(), definition.userAgent->c_str());
    webkit_settings_set_enable_developer_extras(settings.get(), definition.devtools.value_or(kDevtoolsByDefault));
    webkit_settings_set_enable_javascript(settings.get(), definition.javascriptDisabled ? FALSE : TRUE);
    return settings;
}

GdkRGBA background(const context::WindowDefinition& definition) {
    // Transparency wins over any background colour.
    if (definition.transparent) return GdkRGBA{0.0, 0.0, 0.0, 0.0};
    const context::Color colour = definition.backgroundColor.value_or(context::Color{255, 255, 255, 255});
    // Channels of 0 to 255 become fractions of 1; for example, red 128 gives about 0.502.
    return GdkRGBA{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

}  // namespace

WebViewParts make_web_view(const WindowRequest& request, WebKitWebContext* context,
                           std::weak_ptr<PrintSpool> spool) {
    const context::WindowDefinition& definition = request.definition;
    WebViewParts parts;
    parts.content = content_with_scripts(request.page_scripts);
    const GObjectPtr<WebKitSettings> settings = settings_for(definition);
    // The context, content manager and settings are passed as construction properties, so the view
    // is made with them already in place.
    parts.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              parts.content.get(), "settings", settings.get(), nullptr));
    // Only in these cases is the view's own background replaced; otherwise WebKit's default stays.
    if (definition.transparent || definition.backgroundColor) {
        const GdkRGBA colour = background(definition);
        webkit_web_view_set_background_color(parts.view, &colour);
    }
    if (!definition.dragDropEnabled) gtk_drag_dest_unset(GTK_WIDGET(parts.view));
    keep_unshowable_links_out(parts.view);
    keep_print_dialogs_closable(parts.view, std::move(spool));
    return parts;
}

}  // namespace velmo::shell::gtk
