#include "shell/backend/gtk/load_time_limit.h"

#include <utility>

namespace velmo::shell::gtk {
namespace {

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer limit) noexcept {
    static_cast<LoadTimeLimit*>(limit)->load_changed(event);
}

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) noexcept {
    auto& limit = *static_cast<LoadTimeLimit*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        limit.navigation_decided(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    } else if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE &&
               webkit_response_policy_decision_is_main_frame_main_resource(
                   WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        // A response of the main document is an answer, whatever becomes
        // of it (shown, saved as a download, the program's own page).
        limit.answered();
    }
    return FALSE;  // decided by the handlers after this one
}

// So is a request for authentication, of the server or of a proxy: it
// answered, and the sign-in dialog stays for as long as the user needs.
gboolean on_authenticate(WebKitWebView* /*view*/, WebKitAuthenticationRequest* /*request*/,
                         gpointer limit) noexcept {
    static_cast<LoadTimeLimit*>(limit)->answered();
    return FALSE;  // WebKit's own dialog asks the user
}

gboolean on_expired(gpointer limit) noexcept {
    static_cast<LoadTimeLimit*>(limit)->expire();
    return G_SOURCE_REMOVE;
}

}  // namespace

LoadTimeLimit::LoadTimeLimit(WebKitWebView* view, std::chrono::seconds limit,
                             std::function<bool()> application_shown,
                             std::function<void(const std::string&)> expired)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      limit_(limit),
      application_shown_(std::move(application_shown)),
      expired_(std::move(expired)) {
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_.get(), "authenticate", G_CALLBACK(on_authenticate), this);
}

LoadTimeLimit::~LoadTimeLimit() {
    stop();
    g_signal_handlers_disconnect_by_data(view_.get(), this);
}

void LoadTimeLimit::navigation_decided(const char* address) {
    requested_ = address == nullptr ? std::string() : address;
}

void LoadTimeLimit::load_changed(WebKitLoadEvent event) {
    // The timer runs exactly while the limit holds for the load under way.
    const bool limited = timer_ != 0;
    stop();
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        // Asked before the new document commits: what is on screen now.
        if (!application_shown_()) start();
        break;
    case WEBKIT_LOAD_REDIRECTED:
        if (limited) start();
        break;
    case WEBKIT_LOAD_COMMITTED:
    case WEBKIT_LOAD_FINISHED:
        break;
    }
    requested_.clear();
}

void LoadTimeLimit::answered() { stop(); }

void LoadTimeLimit::expire() {
    timer_ = 0;  // the source ends with this call
    expired_(address_);
}

void LoadTimeLimit::start() {
    // The address the navigation asked for. The view's own address is only
    // the fallback: while the program's own page stands for an address, the
    // view keeps that one until the next document commits.
    if (requested_.empty()) {
        const gchar* shown = webkit_web_view_get_uri(view_.get());
        address_ = shown == nullptr ? std::string() : shown;
    } else {
        address_ = requested_;
    }
    timer_ = g_timeout_add_seconds(static_cast<guint>(limit_.count()), &on_expired, this);
}

void LoadTimeLimit::stop() {
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
}

}  // namespace velmo::shell::gtk
