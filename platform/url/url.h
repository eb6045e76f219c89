#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmo::platform {

struct UrlParseError {
    std::string description;
    bool operator==(const UrlParseError&) const = default;
};

class Url;

// Either the parsed address or why the text is not one.
using UrlParseResult = std::variant<Url, UrlParseError>;

// An absolute address, parsed and normalised as the URL Standard does for
// http(s): scheme and host lowercased, default port dropped, dot segments
// removed, an empty path written as "/", characters outside the address
// alphabet percent-encoded. GUri splits the text into its parts; the rules
// that browsers add around it are applied here. Immutable value; equal when
// the texts are equal.
class Url {
public:
    static UrlParseResult parse(std::string_view text);

    // Resolves `reference` (relative or absolute) against this address.
    UrlParseResult resolve(std::string_view reference) const;

    // Same scheme, host and port, a missing port read as the scheme's default.
    // A "blob:" address stands for the http(s) address inside it.
    bool same_origin(const Url& other) const;

    // The origin as browsers write it: "scheme://host[:port]" for http, https,
    // ws, wss and ftp, that of the address inside a "blob:" address when it is
    // http or https, and "null" for any other address.
    std::string origin() const;

    const std::string& text() const { return text_; }
    const std::string& scheme() const { return scheme_; }
    // Empty for addresses without an authority (such as "mailto:"); an IPv6
    // address is given within brackets.
    const std::string& host() const { return host_; }
    // Absent when not given or equal to the scheme's default port.
    std::optional<std::uint16_t> port() const { return port_; }
    // The explicit port, or the scheme's default port when it has one.
    std::optional<std::uint16_t> port_or_default() const;
    const std::string& path() const { return path_; }
    // Without the leading "?" and "#"; absent when the address has none.
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    Url() = default;
    friend struct UrlAssembler;

    std::string text_;
    std::string scheme_;
    std::optional<std::string> userinfo_;
    std::optional<std::string> authority_host_;  // absent without an authority
    std::string host_;
    std::optional<std::uint16_t> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

// The scheme's default port ("http" 80, "https" 443, "ws" 80, "wss" 443,
// "ftp" 21), absent for any other scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace velmo::platform
