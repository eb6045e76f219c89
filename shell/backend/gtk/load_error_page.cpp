/*
 * Keeps a window's document failures inside the program. Each load failure, TLS refusal,
 * unshowable response or expiry of the owned LoadTimeLimit becomes the program's own error page
 * through failed(), which also remembers the address. classify_load_failure and
 * given_up_page_shown decide which failures put the page up. response_decided leaves a response to
 * WebKit's default, makes it a download, or replaces it with the error page. When the network
 * monitor reports the network back while that page is shown, the remembered address loads again.
 */
#include "shell/backend/gtk/load_error_page.h"

#include <array>
#include <utility>

#include "shell/backend/gtk/response_policy.h"

namespace velmo::shell::gtk {
namespace {

// "load-failed" is the main document's. Claimed whatever happens: left
// unclaimed, WebKit's class handler would replace the page with the bare
// text of the error.
gboolean on_load_failed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* address, GError* error,
                        gpointer handling) noexcept {
    static_cast<LoadErrorHandling*>(handling)->load_failed(address, error);
    return TRUE;
}

gboolean on_tls_errors(WebKitWebView* /*view*/, gchar* address, GTlsCertificate* /*certificate*/,
                       GTlsCertificateFlags errors, gpointer handling) noexcept {
    static_cast<LoadErrorHandling*>(handling)->failed(address, tls_failure_reason(errors));
    // Claimed like "load-failed", and the certificate is never accepted anyway: the page names
    // each fault instead.
    return TRUE;
}

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer handling) noexcept {
    // Navigation and new-window decisions are left to the other handlers and WebKit's default.
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    return static_cast<LoadErrorHandling*>(handling)->response_decided(WEBKIT_RESPONSE_POLICY_DECISION(decision))
               ? TRUE
               : FALSE;
}

void on_network_changed(GNetworkMonitor* /*monitor*/, gboolean available, gpointer handling) noexcept {
    static_cast<LoadErrorHandling*>(handling)->network_changed(available != FALSE);
}

// Whether the response asks to be saved rather than shown
// ("Content-Disposition: attachment", whatever its type).
bool is_attachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (headers == nullptr) return false;
    char* disposition = nullptr;
    // The header's parameters are not asked for; held frees the disposition text. The comparison
    // ignores case, so "Attachment" counts, while "inline" or no header does not.
    if (soup_message_headers_get_content_disposition(headers, &disposition, nullptr) == FALSE) return false;
    const GText held(disposition);
    return g_ascii_strcasecmp(disposition, "attachment") == 0;
}

}  // namespace

LoadFailure classify_load_failure(const GError& error) {
    const auto is = [&](GQuark domain, int code) { return error.domain == domain && error.code == code; };
    // A load replaced by another gives WEBKIT_NETWORK_ERROR_CANCELLED, so stopped;
    // G_IO_ERROR_CANCELLED gives given_up; any other pair, a refused connection for instance, is
    // shown.
    if (is(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        is(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        is(WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD)) {
        return LoadFailure::stopped;
    }
    if (is(G_IO_ERROR, G_IO_ERROR_CANCELLED)) return LoadFailure::given_up;
    return LoadFailure::shown;
}

bool given_up_page_shown(bool another_load_under_way, bool own_page_for_address_shown) {
    // The page goes up only for (false, false); true in either argument shows nothing.
    return !another_load_under_way && !own_page_for_address_shown;
}

std::string tls_failure_reason(GTlsCertificateFlags errors) {
    static constexpr std::array<std::pair<GTlsCertificateFlags, const char*>, 7> kWords{{
        {G_TLS_CERTIFICATE_UNKNOWN_CA, "its certificate is not signed by an authority this system trusts"},
        {G_TLS_CERTIFICATE_BAD_IDENTITY, "its certificate is for another address"},
        {G_TLS_CERTIFICATE_NOT_ACTIVATED, "its certificate is not valid yet"},
        {G_TLS_CERTIFICATE_EXPIRED, "its certificate has expired"},
        {G_TLS_CERTIFICATE_REVOKED, "its certificate has been revoked"},
        {G_TLS_CERTIFICATE_INSECURE, "its certificate uses an insecure algorithm"},
        {G_TLS_CERTIFICATE_GENERIC_ERROR, "its certificate could not be checked"},
    }};
    std::string reason = "The connection is not secure";
    const char* separator = ": ";
    // Reasons follow the table's order, not the flags' bits: UNKNOWN_CA with EXPIRED gives "The
    // connection is not secure: its certificate is not signed by an authority this system trusts;
    // its certificate has expired." With no listed flag set, only "The connection is not secure."
    for (const auto& [flag, words] : kWords) {
        if ((errors & flag) == 0) continue;
        reason += separator;
        reason += words;
        separator = "; ";
    }
    return reason + ".";
}

// Holds its own references to the view and the default monitor; when the limit expires, the error
// page shows kNoAnswerReason for the address it waited for.
LoadErrorHandling::LoadErrorHandling(WebKitWebView* view, OwnPageView& own_page, std::string product_name,
                                     std::optional<context::Color> background)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      monitor_(G_NETWORK_MONITOR(g_object_ref(g_network_monitor_get_default()))),
      own_page_(own_page),
      product_name_(std::move(product_name)),
      background_(background),
      time_limit_(
          view, kDocumentAnswerTimeLimit, [&own_page] { return own_page.application_shown(); },
          [this](const std::string& address) { failed(address.c_str(), kNoAnswerReason); }) {
    g_signal_connect(view_.get(), "load-failed", G_CALLBACK(on_load_failed), this);
    g_signal_connect(view_.get(), "load-failed-with-tls-errors", G_CALLBACK(on_tls_errors), this);
    // time_limit_ is built in the initializer list, so its "decide-policy" handler is connected
    // earlier and runs first. It still sees a main-document response that this handler then claims
    // by returning TRUE.
    g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(monitor_.get(), "network-changed", G_CALLBACK(on_network_changed), this);
}

LoadErrorHandling::~LoadErrorHandling() {
    // The default monitor is shared by the process and outlives this object, so its handler must
    // go; time_limit_ disconnects its own when it is destroyed after this body.
    g_signal_handlers_disconnect_by_data(monitor_.get(), this);
    g_signal_handlers_disconnect_by_data(view_.get(), this);
}

void LoadErrorHandling::failed(const char* address, std::string reason) {
    // Remembered for network_changed to load again; a null address becomes empty.
    failed_address_ = address == nullptr ? std::string() : address;
    own_page_.show(OwnPageView::Kind::load_error,
                   ProblemPage{unreachable_heading(product_name_), failed_address_, std::move(reason), background_});
}

void LoadErrorHandling::load_failed(const char* address, const GError* error) {
    // classify_load_failure needs a GError, so a null one is ignored.
    if (error == nullptr) return;
    switch (classify_load_failure(*error)) {
    case LoadFailure::shown: failed(address, error->message == nullptr ? "" : error->message); return;
    case LoadFailure::stopped: return;
    case LoadFailure::given_up: {
        const gchar* shown_address = webkit_web_view_get_uri(view_.get());
        // For example, a "Try again" of an address that fails this way, while the error page for
        // that same address is shown, leaves that page as it is.
        const bool own_page_for_address = own_page_.shown() != OwnPageView::Kind::none && address != nullptr &&
                                          shown_address != nullptr && g_str_equal(shown_address, address);
        if (!given_up_page_shown(webkit_web_view_is_loading(view_.get()) != FALSE, own_page_for_address)) return;
        failed(address, kGivenUpReason);
        return;
    }
    }
}

bool LoadErrorHandling::response_decided(WebKitResponsePolicyDecision* decision) {
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    const ResponseAction action = response_action(ResponseFacts{
        .main_frame_document = webkit_response_policy_decision_is_main_frame_main_resource(decision) != FALSE,
        .type_supported = webkit_response_policy_decision_is_mime_type_supported(decision) != FALSE,
        .attachment = is_attachment(response),
        .application_shown = own_page_.application_shown(),
    });
    switch (action) {
    case ResponseAction::webkit_default: return false;
    case ResponseAction::download: webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision)); return true;
    case ResponseAction::own_page: break;
    }
    const gchar* address = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
    const gchar* type = webkit_uri_response_get_mime_type(response);
    // The load then ends as stopped by a policy decision, which shows nothing.
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    // The page names the refused type; a response with no MIME type gives an empty one.
    failed(address, unshowable_response_reason(type == nullptr ? "" : type));
    return true;
}

void LoadErrorHandling::network_changed(bool available) {
    // Only the load-error page reloads. The network coming back while another own page or the
    // application is shown does nothing, and so does a report that it went away.
    if (!available || own_page_.shown() != OwnPageView::Kind::load_error) return;
    own_page_.load(failed_address_);
}

}  // namespace velmo::shell::gtk
