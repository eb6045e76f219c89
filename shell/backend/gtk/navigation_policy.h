#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

namespace velmo::shell::gtk {

// Whether a web view can show `address` itself: its scheme is one that
// WebKit loads (http, https, file, data, blob, about, javascript, its
// GResource and PDF-viewer schemes) or the
// shell's own. Links to anything else (mailto:, tel:, custom schemes) would
// only replace the page with an error page. Scheme names are compared
// without regard to case; an address without a scheme is not shown.
bool web_view_can_show(std::string_view address);

// Lets a window's web view carry out only navigations to addresses it can
// show, local files excepted: any other is dropped and the current page
// stays. Nothing is handed to the desktop.
void keep_unshowable_links_out(WebKitWebView* view);

}  // namespace velmo::shell::gtk
