/*
 * Implements the byte-level text steps of parsing an address: cleaning the input, finding the
 * scheme, reading backslashes as slashes, percent-encoding and decoding, and removing dot
 * segments. Each function works on raw bytes and does not interpret UTF-8, so a multi-byte
 * character is encoded as one escape per byte. All encode sets share one rule: controls below 0x20
 * and every byte above 0x7e are always encoded, and each set adds its own ASCII characters. Dot
 * segments are recognised both literally and written as "%2e", with the hex letter in either case.
 */
#include "platform/url/url_text.h"

#include <vector>

namespace velmo::platform::url_text {

namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// DEL (0x7f) is encoded in every set, "?" only in path and userinfo, and "'" only in
// special_query; c0_control adds nothing beyond the common range.
bool in_set(unsigned char byte, EncodeSet set) {
    if (byte < 0x20 || byte > 0x7e) return true;
    if (set == EncodeSet::c0_control) return false;
    const char c = static_cast<char>(byte);
    const auto among = [c](std::string_view chars) { return chars.find(c) != std::string_view::npos; };
    switch (set) {
        case EncodeSet::fragment: return among(" \"<>`");
        case EncodeSet::query: return among(" \"#<>");
        case EncodeSet::special_query: return among(" \"#<>'");
        case EncodeSet::path: return among(" \"#<>?^`{}");
        case EncodeSet::userinfo: return among(" \"#<>?`{}/:;=@[\\]^|");
        case EncodeSet::c0_control: break;
    }
    return false;
}

// Only `a` is lowercased, so `b` must already be lowercase, as the "%2e" patterns passed here are.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

bool is_single_dot(std::string_view segment) { return segment == "." || equals_ignoring_case(segment, "%2e"); }

// "%2E%2e", ".%2E" and "%2e." all count as ".." here.
bool is_double_dot(std::string_view segment) {
    return segment == ".." || equals_ignoring_case(segment, ".%2e") || equals_ignoring_case(segment, "%2e.") ||
           equals_ignoring_case(segment, "%2e%2e");
}

}  // namespace

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes up to 0x20, NUL and space among them, are trimmed only at the two ends; inside the text
// only tab, LF and CR are dropped, so " a b\t" becomes "a b".
std::string clean_input(std::string_view text) {
    const auto is_control_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && is_control_or_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_control_or_space(text.back())) text.remove_suffix(1);
    std::string cleaned;
    cleaned.reserve(text.size());
    for (const char c : text) {
        if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
    }
    return cleaned;
}

// "HTTP:x" gives "http"; "ab/c:" gives nothing because "/" ends the scan, and "abc" with no colon
// gives nothing. The first-letter check means the scheme is never empty.
std::optional<std::string> leading_scheme(std::string_view text) {
    if (text.empty() || !is_ascii_alpha(text.front())) return std::nullopt;
    std::string scheme;
    for (const char c : text) {
        if (c == ':') return scheme;
        if (!is_ascii_alpha(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::nullopt;
}

bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

std::string slashes_for_backslashes(std::string_view text) {
    std::string converted(text);
    // find_first_of gives npos when there is no "?" or "#", so the whole text is converted;
    // "a\b?c\d" becomes "a/b?c\d".
    const std::size_t end = converted.find_first_of("?#");
    for (std::size_t i = 0; i < converted.size() && i < end; ++i) {
        if (converted[i] == '\\') converted[i] = '/';
    }
    return converted;
}

// Hex digits are uppercase; "%" belongs to no set, so existing escapes pass through unchanged.
std::string percent_encode(std::string_view text, EncodeSet set) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (in_set(byte, set)) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string percent_decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters after "%": "%41" becomes "A", while "%4" and "%zz"
        // stay as written. Decoded bytes may be NUL or not valid UTF-8.
        const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Paths that do not start with "/" are returned as they are.
std::string remove_dot_segments(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::string(path);
    std::vector<std::string_view> kept;
    std::string_view rest = path.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const bool last = slash == std::string_view::npos;
        const std::string_view segment = rest.substr(0, slash);
        // ".." drops the last kept segment and never goes above the root; a final "." or ".."
        // keeps an empty segment so that the result ends with "/". For example "/a/b/../c/." keeps
        // a, c and "" and gives "/a/c/".
        if (is_double_dot(segment)) {
            if (!kept.empty()) kept.pop_back();
            if (last) kept.emplace_back();
        } else if (is_single_dot(segment)) {
            if (last) kept.emplace_back();
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        rest.remove_prefix(slash + 1);
    }
    std::string result;
    for (const std::string_view segment : kept) {
        result += '/';
        result += segment;
    }
    return result.empty() ? "/" : result;
}

}  // namespace velmo::platform::url_text
