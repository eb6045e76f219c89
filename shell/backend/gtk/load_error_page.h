#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/own_page.h"

namespace velmo::shell::gtk {

// Whether a failed load of a window's document is shown as an error: a load
// that another navigation replaced or a policy decision stopped is not.
bool load_failure_shown(const GError& error);

// The reason a TLS failure gives, in plain words.
std::string tls_failure_reason(GTlsCertificateFlags errors);

// Shows the program's error page when a window's document cannot be loaded
// (a TLS failure included, which is never bypassed), and loads the address
// again when the network comes back while that page is shown.
class LoadErrorHandling {
public:
    LoadErrorHandling(WebKitWebView* view, OwnPageView& own_page, std::string product_name,
                      std::optional<context::Color> background);
    ~LoadErrorHandling();

    LoadErrorHandling(const LoadErrorHandling&) = delete;
    LoadErrorHandling& operator=(const LoadErrorHandling&) = delete;

    // For the signals of the view and of the network monitor.
    void failed(const char* address, std::string reason);
    void network_changed(bool available);

private:
    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GNetworkMonitor> monitor_;
    OwnPageView& own_page_;
    std::string product_name_;
    std::optional<context::Color> background_;
    std::string failed_address_;
};

}  // namespace velmo::shell::gtk
