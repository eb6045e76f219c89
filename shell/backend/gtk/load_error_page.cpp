#include "shell/backend/gtk/load_error_page.h"

#include <array>
#include <utility>

namespace velmo::shell::gtk {
namespace {

gboolean on_load_failed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* address, GError* error,
                        gpointer handling) noexcept {
    if (error == nullptr || !load_failure_shown(*error)) return FALSE;
    static_cast<LoadErrorHandling*>(handling)->failed(address, error->message == nullptr ? "" : error->message);
    return TRUE;  // in place of WebKit's own error text
}

gboolean on_tls_errors(WebKitWebView* /*view*/, gchar* address, GTlsCertificate* /*certificate*/,
                       GTlsCertificateFlags errors, gpointer handling) noexcept {
    static_cast<LoadErrorHandling*>(handling)->failed(address, tls_failure_reason(errors));
    return TRUE;
}

void on_network_changed(GNetworkMonitor* /*monitor*/, gboolean available, gpointer handling) noexcept {
    static_cast<LoadErrorHandling*>(handling)->network_changed(available != FALSE);
}

}  // namespace

bool load_failure_shown(const GError& error) {
    const auto is = [&](GQuark domain, int code) { return error.domain == domain && error.code == code; };
    // GIO's cancellation comes when a load is stopped under way, for example
    // once a certificate failure has put the program's own page in its place.
    return !is(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) && !is(G_IO_ERROR, G_IO_ERROR_CANCELLED) &&
           !is(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) &&
           !is(WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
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
    for (const auto& [flag, words] : kWords) {
        if ((errors & flag) == 0) continue;
        reason += separator;
        reason += words;
        separator = "; ";
    }
    return reason + ".";
}

LoadErrorHandling::LoadErrorHandling(WebKitWebView* view, OwnPageView& own_page, std::string product_name,
                                     std::optional<context::Color> background)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      monitor_(G_NETWORK_MONITOR(g_object_ref(g_network_monitor_get_default()))),
      own_page_(own_page),
      product_name_(std::move(product_name)),
      background_(background) {
    g_signal_connect(view_.get(), "load-failed", G_CALLBACK(on_load_failed), this);
    g_signal_connect(view_.get(), "load-failed-with-tls-errors", G_CALLBACK(on_tls_errors), this);
    g_signal_connect(monitor_.get(), "network-changed", G_CALLBACK(on_network_changed), this);
}

LoadErrorHandling::~LoadErrorHandling() {
    g_signal_handlers_disconnect_by_data(monitor_.get(), this);
    g_signal_handlers_disconnect_by_data(view_.get(), this);
}

void LoadErrorHandling::failed(const char* address, std::string reason) {
    failed_address_ = address == nullptr ? std::string() : address;
    own_page_.show(OwnPageView::Kind::load_error,
                   ProblemPage{unreachable_heading(product_name_), failed_address_, std::move(reason), background_});
}

void LoadErrorHandling::network_changed(bool available) {
    if (!available || own_page_.shown() != OwnPageView::Kind::load_error) return;
    webkit_web_view_load_uri(view_.get(), failed_address_.c_str());
}

}  // namespace velmo::shell::gtk
