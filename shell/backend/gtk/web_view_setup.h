#pragma once

#include <webkit2/webkit2.h>

#include <memory>

#include "shell/backend/backend.h"
#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/print_spool.h"

namespace velmo::shell::gtk {

// The name under which pages post to the native side:
// window.webkit.messageHandlers.usher.postMessage(text).
inline constexpr const char* kScriptMessageHandler = "usher";

struct WebViewParts {
    // A new (floating) widget, owned by whatever container takes it.
    WebKitWebView* view = nullptr;
    GObjectPtr<WebKitUserContentManager> content;
};

// A web view in `context` with the request's page scripts added at document
// start to the top frame only, in order, the bridge's message handler
// registered, and the settings that the definition asks for; its pages
// printed on a printer pass through `spool`. It loads nothing yet.
WebViewParts make_web_view(const WindowRequest& request, WebKitWebContext* context,
                           std::weak_ptr<PrintSpool> spool);

}  // namespace velmo::shell::gtk
