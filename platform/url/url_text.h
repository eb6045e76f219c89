#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text rules of the URL Standard that the address parser applies around GUri.
namespace velmo::platform::url_text {

// The value of a hexadecimal digit, or -1 for any other character.
int hex_value(char c);

// Drops leading and trailing controls and spaces and every tab and line break.
std::string clean_input(std::string_view text);

// The scheme at the start of `text` (a letter, then letters, digits, "+", "-"
// or ".", then ":"), lowercased; absent when there is none.
std::optional<std::string> leading_scheme(std::string_view text);

// http, https, ws, wss, ftp and file: the schemes with browser-specific rules.
bool is_special_scheme(std::string_view scheme);

// In addresses with a special scheme a backslash before the query or the
// fragment is read as a slash.
std::string slashes_for_backslashes(std::string_view text);

enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo };

// Percent-encodes the bytes of `text` that belong to `set`; existing escapes are kept.
std::string percent_encode(std::string_view text, EncodeSet set);

// Decodes the valid %XX escapes of `text`; anything else is kept as it is,
// a stray "%" included.
std::string percent_decode(std::string_view text);

// Removes "." and ".." segments (also written as "%2e") from a path that starts with "/".
std::string remove_dot_segments(std::string_view path);

}  // namespace velmo::platform::url_text
