#include "platform/url/url.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/url/url_host.h"
#include "platform/url/url_text.h"

namespace velmo::platform {

namespace {

using url_text::EncodeSet;

constexpr auto kSplitFlags =
    static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_NON_DNS | G_URI_FLAGS_PARSE_RELAXED);

// Longer inputs are refused outright; no address that the program handles
// comes near this.
constexpr std::size_t kMaxAddressLength = 64 * 1024;

struct GFreeString {
    void operator()(char* text) const { g_free(text); }
};
using GString = std::unique_ptr<char, GFreeString>;

// The parts of an address as GUri splits them, still raw.
struct RawParts {
    std::string scheme;
    std::optional<std::string> userinfo;
    std::optional<std::string> host;
    // What follows the userinfo in the authority, exactly as the input wrote it.
    std::string host_and_port;
    int port = -1;
    std::optional<std::string> path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

// GUri reads C strings, ends a host at ";" in its relaxed mode, and rewrites
// escapes (decoding those of unreserved characters, upper-casing the rest),
// which would change what an address says. So GUri is given every "%" as
// "%25", which it leaves alone, and a NUL anywhere and a ";" in the authority
// as escapes; `unescaped_from_guri` then gives each part back exactly as the
// input wrote it, and the Standard's rules are applied to that.
// Where the authority of `text` lies (empty at the end without one).
std::pair<std::size_t, std::size_t> authority_bounds(std::string_view text) {
    const std::size_t colon = text.find(':');
    const bool has_authority = colon != std::string_view::npos && text.substr(colon + 1).starts_with("//");
    const std::size_t authority_start = has_authority ? colon + 3 : text.size();
    return {authority_start, std::min(text.find_first_of("/?#", authority_start), text.size())};
}

std::string escaped_for_guri(std::string_view text) {
    const auto [authority_start, authority_end] = authority_bounds(text);
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            escaped += "%25";
        } else if (text[i] == '\0') {
            escaped += "%00";
        } else if (text[i] == ';' && i >= authority_start && i < authority_end) {
            escaped += "%3B";
        } else {
            escaped += text[i];
        }
    }
    return escaped;
}

// One part as GUri gave it, every escape decoded: each is either one of
// `escaped_for_guri` or one that GUri wrote for a character of the input.
std::optional<std::string> unescaped_from_guri(char* part) {
    if (!part) return std::nullopt;
    const GString owned{part};
    return url_text::percent_decode(part);
}

std::variant<RawParts, UrlParseError> split(std::string_view text) {
    const std::string prepared = escaped_for_guri(text);
    RawParts parts;
    char* scheme = nullptr;
    char* userinfo = nullptr;
    char* host = nullptr;
    char* path = nullptr;
    char* query = nullptr;
    char* fragment = nullptr;
    GError* error = nullptr;
    if (!g_uri_split(prepared.c_str(), kSplitFlags, &scheme, &userinfo, &host, &parts.port, &path, &query, &fragment,
                     &error)) {
        UrlParseError failure{error ? error->message : "invalid address"};
        if (error) g_error_free(error);
        return failure;
    }
    GString owned_scheme{scheme};
    parts.scheme = scheme ? scheme : "";
    parts.userinfo = unescaped_from_guri(userinfo);
    parts.host = unescaped_from_guri(host);
    if (parts.host) {
        const auto [authority_start, authority_end] = authority_bounds(text);
        const std::string_view authority = text.substr(authority_start, authority_end - authority_start);
        const std::size_t at = authority.rfind('@');
        parts.host_and_port = authority.substr(at == std::string_view::npos ? 0 : at + 1);
    }
    parts.path = unescaped_from_guri(path);
    parts.query = unescaped_from_guri(query);
    parts.fragment = unescaped_from_guri(fragment);
    return parts;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "user:password" with each half encoded; absent when both are empty.
std::optional<std::string> normalise_userinfo(const std::optional<std::string>& raw) {
    if (!raw) return std::nullopt;
    const std::string_view userinfo = *raw;
    const std::size_t colon = userinfo.find(':');
    const std::string user = url_text::percent_encode(userinfo.substr(0, colon), EncodeSet::userinfo);
    const std::string password = colon == std::string_view::npos
                                     ? std::string()
                                     : url_text::percent_encode(userinfo.substr(colon + 1), EncodeSet::userinfo);
    if (user.empty() && password.empty()) return std::nullopt;
    return password.empty() ? user : user + ':' + password;
}

}  // namespace

// Builds the normalised address from GUri's raw parts.
struct UrlAssembler {
    static UrlParseResult assemble(RawParts raw) {
        Url url;
        url.scheme_ = std::move(raw.scheme);
        const bool special = url_text::is_special_scheme(url.scheme_);

        if (raw.host) {
            // An IPv6 literal is read from the input as written: GUri decodes
            // escapes in it, which no IPv6 address may hold.
            const bool bracketed = raw.host_and_port.starts_with('[');
            if (bracketed && raw.host_and_port.find(']') == std::string::npos) {
                return UrlParseError{"unclosed IPv6 address"};
            }
            const std::string_view host =
                bracketed ? std::string_view(raw.host_and_port).substr(1, raw.host_and_port.find(']') - 1)
                          : std::string_view(*raw.host);
            if (!bracketed && host.empty() && !special && (raw.userinfo || !raw.host_and_port.empty())) {
                return UrlParseError{"credentials or a port without a host"};
            }
            const std::size_t host_end = bracketed ? raw.host_and_port.find(']') + 1 : 0;
            const bool port_given = raw.host_and_port.find(':', host_end) != std::string::npos;
            if (url.scheme_ == "file" && (raw.userinfo || port_given)) {
                return UrlParseError{"credentials or a port in a file address"};
            }
            std::variant<std::string, UrlParseError> parsed_host =
                (url.scheme_ == "file" && host.empty()) ? std::string()
                : special                               ? parse_special_host(host, bracketed)
                                                        : parse_opaque_host(host, bracketed);
            if (auto* error = std::get_if<UrlParseError>(&parsed_host)) return std::move(*error);
            url.host_ = std::get<std::string>(std::move(parsed_host));
            if (url.scheme_ == "file" && url.host_ == "localhost") url.host_.clear();
            url.authority_host_ = url.host_;
            url.userinfo_ = normalise_userinfo(raw.userinfo);
        } else if (special && url.scheme_ != "file") {
            return UrlParseError{"empty host"};
        }

        if (raw.port >= 0 && default_port(url.scheme_) != raw.port) url.port_ = static_cast<std::uint16_t>(raw.port);

        const std::string_view path = raw.path ? std::string_view(*raw.path) : std::string_view();
        if (special || url.authority_host_ || (!path.empty() && path.front() == '/')) {
            std::string encoded = url_text::percent_encode(path, EncodeSet::path);
            if (special && encoded.empty()) encoded = "/";
            url.path_ = url_text::remove_dot_segments(encoded);
        } else {
            url.path_ = url_text::percent_encode(path, EncodeSet::c0_control);
            // A space just before the query or the fragment is escaped, so that
            // the text does not end in a space once those are taken away.
            if (url.path_.ends_with(' ') && (raw.query || raw.fragment)) {
                url.path_.replace(url.path_.size() - 1, 1, "%20");
            }
        }
        if (raw.query) {
            url.query_ = url_text::percent_encode(*raw.query,
                                                  special ? EncodeSet::special_query : EncodeSet::query);
        }
        if (raw.fragment) url.fragment_ = url_text::percent_encode(*raw.fragment, EncodeSet::fragment);

        url.text_ = with_path(url, url.path_, url.query_, url.fragment_);
        return url;
    }

    // The text of `base` with its path, query and fragment replaced.
    static std::string with_path(const Url& base, std::string_view path, const std::optional<std::string>& query,
                                 const std::optional<std::string>& fragment) {
        std::string text = base.scheme_ + ':';
        if (base.authority_host_) {
            text += "//";
            if (base.userinfo_) text += *base.userinfo_ + '@';
            text += base.host_;
            if (base.port_) text += ':' + std::to_string(*base.port_);
        } else if (path.starts_with("//")) {
            // Otherwise the path's first segment would read back as a host.
            text += "/.";
        }
        text += path;
        if (query) text += '?' + *query;
        if (fragment) text += '#' + *fragment;
        return text;
    }

    static bool has_opaque_path(const Url& url) {
        return !url.authority_host_ && (url.path_.empty() || url.path_.front() != '/');
    }
};

namespace {

UrlParseResult parse_cleaned(std::string text) {
    const std::optional<std::string> scheme = url_text::leading_scheme(text);
    if (!scheme) return UrlParseError{"relative address without a base: " + quoted(text)};
    if (url_text::is_special_scheme(*scheme)) {
        text = url_text::slashes_for_backslashes(text);
        std::string_view rest = std::string_view(text).substr(scheme->size() + 1);
        if (*scheme != "file") {
            // Any number of slashes, even none, introduces the host.
            while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
            text = *scheme + "://" + std::string(rest);
        } else if (!rest.starts_with("//")) {
            // Without two slashes a file address has an empty host and an absolute path.
            text = "file://" + std::string(rest.starts_with('/') ? "" : "/") + std::string(rest);
        }
    }
    std::variant<RawParts, UrlParseError> parts = split(text);
    if (auto* error = std::get_if<UrlParseError>(&parts)) return std::move(*error);
    return UrlAssembler::assemble(std::get<RawParts>(std::move(parts)));
}

// The path, query and fragment of a reference without scheme or authority.
struct RelativeReference {
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

RelativeReference split_relative(std::string_view reference) {
    RelativeReference parts;
    const std::size_t hash = reference.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = std::string(reference.substr(hash + 1));
        reference = reference.substr(0, hash);
    }
    const std::size_t question = reference.find('?');
    if (question != std::string_view::npos) {
        parts.query = std::string(reference.substr(question + 1));
        reference = reference.substr(0, question);
    }
    parts.path = std::string(reference);
    return parts;
}

bool too_long(std::string_view text) { return text.size() > kMaxAddressLength; }

UrlParseError too_long_error() { return UrlParseError{"address longer than " + std::to_string(kMaxAddressLength) + " bytes"}; }

}  // namespace

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

UrlParseResult Url::parse(std::string_view text) {
    if (too_long(text)) return too_long_error();
    return parse_cleaned(url_text::clean_input(text));
}

UrlParseResult Url::resolve(std::string_view reference) const {
    if (too_long(reference)) return too_long_error();
    const bool special = url_text::is_special_scheme(scheme_);
    std::string text = url_text::clean_input(reference);
    const std::optional<std::string> scheme = url_text::leading_scheme(text);
    // The reference's own scheme, or else the base's, says whether a backslash is a slash.
    if (scheme ? url_text::is_special_scheme(*scheme) : special) text = url_text::slashes_for_backslashes(text);

    if (scheme) {
        const std::string_view rest = std::string_view(text).substr(scheme->size() + 1);
        // "https:page" against an https base is a relative reference.
        const bool same_special_scheme = special && *scheme == scheme_ && scheme_ != "file";
        if (!same_special_scheme || rest.starts_with("//")) return parse_cleaned(std::move(text));
        text = std::string(rest);
    }
    if (UrlAssembler::has_opaque_path(*this)) {
        // Only a fragment can be resolved against an opaque path.
        if (!text.starts_with('#')) {
            return UrlParseError{"cannot resolve " + quoted(reference) + " against " + quoted(text_)};
        }
        return parse_cleaned(UrlAssembler::with_path(*this, path_, query_, text.substr(1)));
    }
    if (text.starts_with("//")) return parse_cleaned(scheme_ + ':' + text);

    RelativeReference relative = split_relative(text);
    std::string path;
    std::optional<std::string> query = std::move(relative.query);
    if (relative.path.empty()) {
        path = path_;
        if (!query) query = query_;
    } else if (relative.path.front() == '/') {
        path = std::move(relative.path);
    } else {
        const std::size_t last_slash = path_.rfind('/');
        path = (last_slash == std::string::npos ? std::string("/") : path_.substr(0, last_slash + 1)) + relative.path;
    }
    return parse_cleaned(UrlAssembler::with_path(*this, path, query, relative.fragment));
}

std::optional<std::uint16_t> Url::port_or_default() const { return port_ ? port_ : default_port(scheme_); }

namespace {

// The http(s) address that a "blob:" address is made from, if it is one.
std::optional<Url> blob_inner_address(const Url& url) {
    if (url.scheme() != "blob") return std::nullopt;
    UrlParseResult inner = Url::parse(url.path());
    Url* address = std::get_if<Url>(&inner);
    if (!address || (address->scheme() != "http" && address->scheme() != "https")) return std::nullopt;
    return std::move(*address);
}

}  // namespace

bool Url::same_origin(const Url& other) const {
    if (const std::optional<Url> inner = blob_inner_address(*this)) return inner->same_origin(other);
    if (const std::optional<Url> inner = blob_inner_address(other)) return same_origin(*inner);
    return scheme_ == other.scheme_ && host_ == other.host_ && port_or_default() == other.port_or_default();
}

std::string Url::origin() const {
    if (const std::optional<Url> inner = blob_inner_address(*this)) return inner->origin();
    if (!url_text::is_special_scheme(scheme_) || scheme_ == "file") return "null";
    return scheme_ + "://" + host_ + (port_ ? ':' + std::to_string(*port_) : std::string());
}

}  // namespace velmo::platform
