// Address parsing, reference resolution and origins. The input is one
// address, or a base and a reference separated by the first line break (the
// parser drops line breaks, so no reachable input is lost by the split).
// Without a base the text is also resolved against the frontend address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_require.h"
#include "platform/url/url.h"

namespace {

using velmo::fuzz::require;
using velmo::platform::default_port;
using velmo::platform::Url;
using velmo::platform::UrlParseError;
using velmo::platform::UrlParseResult;

// The base used to resolve the whole input when it holds no line break.
constexpr std::string_view kFrontend = "https://velmo.quorbell.test/app/";

// The six schemes whose addresses get the extra checks in check_address.
bool is_special(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

bool printable_ascii_without_space(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // 0x20 and below covers space and control characters. 0x7f and above covers DEL and every
        // non-ASCII byte.
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool has_ascii_uppercase(std::string_view text) {
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') return true;
    }
    return false;
}

std::string without_fragment(const Url& url) {
    const std::string& text = url.text();
    return url.fragment() ? text.substr(0, text.size() - url.fragment()->size() - 1) : text;
}

// What every parsed address must satisfy, however it was reached.
void check_address(const Url& url) {
    const std::string& text = url.text();
    // Normalisation must be idempotent: the written text parses again to the same text and the
    // same parts.
    const UrlParseResult again = Url::parse(text);
    const Url* reparsed = std::get_if<Url>(&again);
    require(reparsed != nullptr, "a normalised address parses again", text);
    require(reparsed->text() == text, "a normalised address is its own normal form", text + " -> " + reparsed->text());
    require(reparsed->scheme() == url.scheme() && reparsed->host() == url.host() && reparsed->port() == url.port() &&
                reparsed->path() == url.path() && reparsed->query() == url.query() &&
                reparsed->fragment() == url.fragment(),
            "a normalised address parses into the same parts", text);
    require(url.same_origin(*reparsed) && reparsed->same_origin(url), "an address has its own origin", text);

    require(!url.port() || url.port() != default_port(url.scheme()), "a default port is never kept", text);
    require(url.port_or_default() == (url.port() ? url.port() : default_port(url.scheme())),
            "port_or_default falls back to the scheme's port", text);
    if (is_special(url.scheme())) {
        require(printable_ascii_without_space(text), "a special address is written in printable ASCII", text);
        require(!has_ascii_uppercase(url.host()), "a special address's host is lowercase", text);
        require(!url.path().empty() && url.path().front() == '/', "a special address's path is absolute", text);
    }

    // Resolving an address's own text must give back an equal address.
    const UrlParseResult itself = url.resolve(text);
    require(std::holds_alternative<Url>(itself) && std::get<Url>(itself) == url,
            "an absolute address resolves to itself", text);
    // "#f" keeps everything before the fragment and appends the new fragment, whether or not the
    // address had one.
    const UrlParseResult with_fragment = url.resolve("#f");
    require(std::holds_alternative<Url>(with_fragment) && std::get<Url>(with_fragment).text() == without_fragment(url) + "#f",
            "a fragment reference replaces only the fragment", text);
}

void check_resolution(const Url& base, std::string_view reference) {
    const UrlParseResult resolved = base.resolve(reference);
    if (const Url* url = std::get_if<Url>(&resolved)) {
        check_address(*url);
    } else {
        // A refused resolution must still carry a non-empty description.
        require(!std::get<UrlParseError>(resolved).description.empty(), "a failed resolution says why");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = velmo::fuzz::as_text(data, size);
    // With no line break, substr with npos below takes the whole input as the first part.
    const std::size_t line_break = input.find('\n');
    const std::string_view first = input.substr(0, line_break);

    const UrlParseResult parsed = Url::parse(first);
    const Url* url = std::get_if<Url>(&parsed);
    if (!url) require(!std::get<UrlParseError>(parsed).description.empty(), "a failed parse says why");
    if (url) check_address(*url);

    // With no line break, the whole text is also tried as a reference against the frontend. With a
    // break, the rest is resolved only when the first part parsed, since an unparsed base has
    // nothing to resolve against.
    if (line_break == std::string_view::npos) {
        // Parsed once per process. std::get throws if the frontend address ever failed to parse.
        static const Url frontend = std::get<Url>(Url::parse(kFrontend));
        check_resolution(frontend, first);
    } else if (url) {
        check_resolution(*url, input.substr(line_break + 1));
    }
    return 0;
}
