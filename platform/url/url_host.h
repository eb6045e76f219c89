#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace velmo::platform {

struct UrlParseError;

// The host of an address with a special scheme (http, https, ws, wss, ftp,
// file), read as browsers read it: percent-decoded, international names
// converted to their ASCII form, lowercased, IPv4 numbers in any of their
// forms written as four decimals, IPv6 addresses in their shortest form
// within brackets. An empty host, or one holding a character that may not
// appear in a domain, is an error.
// `bracketed_ipv6` says that the host was written within brackets.
std::variant<std::string, UrlParseError> parse_special_host(std::string_view host, bool bracketed_ipv6);

// The host of an address with any other scheme: kept as written, but with the
// characters that never belong in a host refused and controls and bytes
// outside ASCII percent-encoded.
std::variant<std::string, UrlParseError> parse_opaque_host(std::string_view host, bool bracketed_ipv6);

}  // namespace velmo::platform
