#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "context/config/window_definition.h"

namespace velmo::shell {

// What the program's own page says when a window cannot show its
// application: a heading, the address it tried and the reason, and a
// "Try again" link to that address.
struct ProblemPage {
    std::string heading;
    std::string address;
    std::string reason;
    // The window's background colour; the web view's white when absent.
    std::optional<context::Color> background;
};

// `text` made safe as HTML text and as a quoted attribute value: & < > " '
// become character references, control characters but tab and line breaks
// become U+FFFD.
std::string escape_html(std::string_view text);

// `page_template` with each {{name}} replaced, in one pass, by the page's
// value of that name (escaped); inserted text is never searched again.
// Names: heading, address, reason, retry (the link's target, empty unless
// the address is http or https), background and foreground (CSS colours,
// the text's chosen to be readable on the background).
std::string render_problem_page(std::string_view page_template, const ProblemPage& page);

// The same with the page that the program embeds.
std::string render_problem_page(const ProblemPage& page);

// "<product> could not reach the application".
std::string unreachable_heading(std::string_view product_name);

}  // namespace velmo::shell
