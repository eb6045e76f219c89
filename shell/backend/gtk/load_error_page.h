#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/load_time_limit.h"
#include "shell/backend/gtk/own_page.h"

namespace velmo::shell::gtk {

// What a failed load of a window's document leads to. Every failure is
// claimed, so WebKit never puts its own error text in the window.
enum class LoadFailure {
    // A failure a user should see: the program's own page says why.
    shown,
    // WebKit's own stop of the load: another load replaced it, the load was
    // stopped, or a policy decision turned it into a download or the
    // program's own page. Nothing to show.
    stopped,
    // GIO's cancellation from the network layer: WebKit gave up a
    // connection that the server never took. The program's own page,
    // unless another load has replaced this one meanwhile.
    given_up,
};

LoadFailure classify_load_failure(const GError& error);

// Whether GIO's cancellation of a load puts up the program's own page. Not
// while another load is under way: it takes the window's place. Nor while
// the window shows the program's own page for that same address: WebKit
// opens a connection ahead of a navigation, and when it refuses the
// server's certificate there, the navigation that waited for that
// connection fails with this cancellation and no certificate signal, so a
// "Try again" that fails this way leaves the page that says why.
bool given_up_page_shown(bool another_load_under_way, bool own_page_for_address_shown);

// The reasons the program's own page gives in plain words.
inline constexpr const char* kNoAnswerReason = "It did not answer in time.";
inline constexpr const char* kGivenUpReason = "The connection to it was given up before it answered.";

// The reason a TLS failure gives, in plain words.
std::string tls_failure_reason(GTlsCertificateFlags errors);

// Shows the program's error page when a window's document cannot be loaded
// (a TLS failure included, which is never bypassed), does not answer in
// time, or answers with something the view cannot show; and loads the
// address again when the network comes back while that page is shown.
class LoadErrorHandling {
public:
    LoadErrorHandling(WebKitWebView* view, OwnPageView& own_page, std::string product_name,
                      std::optional<context::Color> background);
    ~LoadErrorHandling();

    LoadErrorHandling(const LoadErrorHandling&) = delete;
    LoadErrorHandling& operator=(const LoadErrorHandling&) = delete;

    // For the signals of the view and of the network monitor.
    void failed(const char* address, std::string reason);
    void load_failed(const char* address, const GError* error);
    // Whether the program took the decision (else WebKit's default does).
    bool response_decided(WebKitResponsePolicyDecision* decision);
    void network_changed(bool available);

private:
    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GNetworkMonitor> monitor_;
    OwnPageView& own_page_;
    std::string product_name_;
    std::optional<context::Color> background_;
    std::string failed_address_;
    LoadTimeLimit time_limit_;
};

}  // namespace velmo::shell::gtk
