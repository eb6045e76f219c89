#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace velmo::platform {

struct UrlParseError;

// A domain name (UTF-8, already percent-decoded) in its ASCII form by ICU's
// UTS #46 processing as the URL Standard uses it: non-transitional, with the
// bidirectional and joiner rules, without the STD3 and DNS length rules (nor
// the hyphen rules). A domain that is all ASCII is only lowercased, as
// browsers do: its "xn--" labels are kept even when they do not decode. The
// result may be empty or hold characters that no host may hold; the caller
// checks those.
std::variant<std::string, UrlParseError> domain_to_ascii(std::string_view domain);

}  // namespace velmo::platform
