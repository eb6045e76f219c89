/*
 * Decides which addresses a window's web view may navigate to. web_view_can_show takes an
 * address's scheme, lowercases it and looks for it among WebKit's schemes and the shell's own page
 * scheme. keep_unshowable_links_out hooks the view's "decide-policy" signal, so that each
 * navigation action failing that test, or leading to a local file, is ignored and the current page
 * stays.
 */
#include "shell/backend/gtk/navigation_policy.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/local_file_address.h"
#include "shell/assets/own_page_response.h"

namespace velmo::shell::gtk {
namespace {

// The schemes that WebKitGTK loads itself, its PDF viewer's and GResource's
// included; the shell's own page scheme is served by the shell.
constexpr std::array<std::string_view, 9> kWebKitSchemes = {
    "http", "https", "file", "data", "blob", "about", "javascript", "resource", "webkit-pdfjs-viewer"};

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer /*unused*/) noexcept {
    // Other decision types (responses, new windows) get FALSE, so the signal goes on and they are
    // decided elsewhere.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // FALSE leaves the navigation to WebKit; a null address, an unknown scheme or a local file
    // falls through and is ignored. For example, "MAILTO:someone" becomes "mailto", which is not
    // listed, so it is dropped.
    if (uri != nullptr && web_view_can_show(uri) && !is_local_file_address(uri)) return FALSE;  // WebKit's
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

bool web_view_can_show(std::string_view address) {
    const std::string text(address);
    // g_uri_parse_scheme gives null when the address has no scheme, such as "example/page", which
    // is then refused.
    const GText scheme(g_uri_parse_scheme(text.c_str()));
    if (!scheme) return false;
    const std::string lower(GText(g_ascii_strdown(scheme.get(), -1)).get());
    return lower == kOwnPageScheme ||
           std::find(kWebKitSchemes.begin(), kWebKitSchemes.end(), lower) != kWebKitSchemes.end();
}

void keep_unshowable_links_out(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace velmo::shell::gtk
