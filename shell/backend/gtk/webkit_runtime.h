#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

// Every call whose form depends on the WebKitGTK version lives here.
namespace velmo::shell::gtk {

// Whether the WebKitGTK that this process loaded can show pages: a version
// with every call the backend makes (2.40 or later), and its web and network
// process programs present and executable.
bool web_view_runtime_usable();

// Starts running `script` in the web view's current page; the result is not
// awaited.
void run_script(WebKitWebView* view, std::string_view script);

// The text a page posted through a script message handler, or nothing when it
// posted something other than a text.
std::optional<std::string> posted_text(WebKitJavascriptResult* result);

}  // namespace velmo::shell::gtk
