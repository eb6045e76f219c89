#include "shell/backend/gtk/load_time_limit.h"

#include <utility>

namespace velmo::shell::gtk {
namespace {

void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer limit) noexcept {
    static_cast<LoadTimeLimit*>(limit)->load_changed(event);
}

// A response of the main document is an answer, whatever becomes of it
// (shown, saved as a download, the program's own page).
gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer limit) noexcept {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE &&
        webkit_response_policy_decision_is_main_frame_main_resource(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        static_cast<LoadTimeLimit*>(limit)->answered();
    }
    return FALSE;  // decided by the handlers after this one
}

gboolean on_expired(gpointer limit) noexcept {
    static_cast<LoadTimeLimit*>(limit)->expire();
    return G_SOURCE_REMOVE;
}

}  // namespace

LoadTimeLimit::LoadTimeLimit(WebKitWebView* view, std::chrono::seconds limit,
                             std::function<void(const std::string&)> expired)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))), limit_(limit), expired_(std::move(expired)) {
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
}

LoadTimeLimit::~LoadTimeLimit() {
    stop();
    g_signal_handlers_disconnect_by_data(view_.get(), this);
}

void LoadTimeLimit::load_changed(WebKitLoadEvent event) {
    stop();
    if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_REDIRECTED) return;
    const gchar* address = webkit_web_view_get_uri(view_.get());
    address_ = address == nullptr ? std::string() : address;
    timer_ = g_timeout_add_seconds(static_cast<guint>(limit_.count()), &on_expired, this);
}

void LoadTimeLimit::answered() { stop(); }

void LoadTimeLimit::expire() {
    timer_ = 0;  // the source ends with this call
    expired_(address_);
}

void LoadTimeLimit::stop() {
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
}

}  // namespace velmo::shell::gtk
