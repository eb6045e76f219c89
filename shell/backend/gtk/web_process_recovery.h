#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "platform/non_blocking_writer.h"
#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/own_page.h"
#include "shell/own_pages/reload_limiter.h"

namespace velmo::shell::gtk {

// The reason WebKit gives for a web process that ended, in plain words.
const char* termination_reason(WebKitWebProcessTerminationReason reason);

// Reloads a window's page when its web process ends, with one line on
// standard error through `lines` (never waiting for its reader; `lines`
// outlives this); a page whose process keeps ending is reloaded at most as
// often as the limiter allows, and then gives way to a message of the
// program's own.
class WebProcessRecovery {
public:
    WebProcessRecovery(WebKitWebView* view, OwnPageView& own_page, std::string window_label,
                       std::string product_name, std::string address, std::optional<context::Color> background,
                       platform::NonBlockingWriter& lines);
    ~WebProcessRecovery();

    WebProcessRecovery(const WebProcessRecovery&) = delete;
    WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

    // For the view's "web-process-terminated" signal.
    void terminated(WebKitWebProcessTerminationReason reason);

private:
    GObjectPtr<WebKitWebView> view_;
    OwnPageView& own_page_;
    std::string window_label_;
    std::string product_name_;
    // The page to reload: the view's address once it has one, before that
    // the address the window was opened on.
    std::string address_;
    std::optional<context::Color> background_;
    ReloadLimiter limiter_ = web_process_reload_limiter();
    platform::NonBlockingWriter& lines_;
};

}  // namespace velmo::shell::gtk
