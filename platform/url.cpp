/*
 * Parses addresses by handing the text to GUri with encoded, scheme-normalising and relaxed flags,
 * then copying its parts into a Url through UrlBuilder. A parse with a base uses
 * g_uri_parse_relative, and resolve() gets that base by re-parsing its own text. Origins are
 * compared by scheme, host and port, with a missing port read as the scheme's default.
 */
#include "platform/url.h"

#include <glib.h>

#include <memory>

namespace velmo::platform {

struct UrlBuilder {
    static Url from_guri(GUri* uri) {
        Url url;
        // g_uri_to_string returns a newly allocated string, which is copied into text_ and then
        // freed.
        char* text = g_uri_to_string(uri);
        url.text_ = text;
        g_free(text);
        url.scheme_ = g_uri_get_scheme(uri);
        if (const char* host = g_uri_get_host(uri)) url.host_ = host;
        const int port = g_uri_get_port(uri);
        if (port >= 0 && default_port(url.scheme_) != static_cast<std::uint16_t>(port)) {
            url.port_ = static_cast<std::uint16_t>(port);
        }
        url.path_ = g_uri_get_path(uri);
        if (const char* query = g_uri_get_query(uri)) url.query_ = query;
        if (const char* fragment = g_uri_get_fragment(uri)) url.fragment_ = fragment;
        return url;
    }
};

namespace {

constexpr auto kParseFlags = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE |
                                                    G_URI_FLAGS_PARSE_RELAXED);

struct GUriRelease {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using GUriHandle = std::unique_ptr<GUri, GUriRelease>;

UrlParseResult parse_with_base(const std::string& text, GUri* base) {
    GError* error = nullptr;
    GUriHandle uri{base ? g_uri_parse_relative(base, text.c_str(), kParseFlags, &error)
                        : g_uri_parse(text.c_str(), kParseFlags, &error)};
    if (!uri) {
        // The message is copied before the error that holds it is freed.
        UrlParseError failure{error ? error->message : "invalid address"};
        if (error) g_error_free(error);
        return failure;
    }
    return UrlBuilder::from_guri(uri.get());
}

}  // namespace

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

UrlParseResult Url::parse(std::string_view text) { return parse_with_base(std::string(text), nullptr); }

// A text counts as absolute when it parses without a base.
bool Url::is_absolute(std::string_view text) { return std::holds_alternative<Url>(parse(text)); }

std::optional<std::string> Url::scheme_of(std::string_view text) {
    UrlParseResult parsed = parse(text);
    if (const Url* url = std::get_if<Url>(&parsed)) return url->scheme();
    return std::nullopt;
}

UrlParseResult Url::resolve(std::string_view reference) const {
    GError* error = nullptr;
    GUriHandle base{g_uri_parse(text_.c_str(), kParseFlags, &error)};
    if (!base) {
        UrlParseError failure{error ? error->message : "invalid base address"};
        if (error) g_error_free(error);
        return failure;
    }
    return parse_with_base(std::string(reference), base.get());
}

// Falls back to the scheme's default, so an http address without a port still compares as port 80.
std::optional<std::uint16_t> Url::port_or_default() const { return port_ ? port_ : default_port(scheme_); }

bool Url::same_origin(const Url& other) const {
    return scheme_ == other.scheme_ && host_ == other.host_ && port_or_default() == other.port_or_default();
}

}  // namespace velmo::platform
