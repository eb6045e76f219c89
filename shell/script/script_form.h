#pragma once

#include <string>
#include <string_view>

namespace velmo::shell {

// The text as a JSON string literal: quote and backslash escaped, the control
// characters 8, 9, 10, 12, 13 as \b \t \n \f \r, every other byte below 32 as
// \u00xx (lowercase hex), every other byte ('/', DEL and UTF-8 sequences
// included) unchanged.
std::string json_string_literal(std::string_view text);

// A script expression that evaluates to `text`: the JSON literal, with a
// backslash put before every backslash and apostrophe, inside
// JSON.parse('...'). The wrapping is applied whatever the text.
std::string script_form(std::string_view text);

}  // namespace velmo::shell
