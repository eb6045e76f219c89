/*
 * Validates and normalises a host. A special scheme's host is percent-decoded, checked as UTF-8,
 * converted by domain_to_ascii, checked for forbidden characters, and read as IPv4 when its last
 * label is a number. Any other host is only checked and percent-encoded. Bracketed hosts of either
 * kind go through inet_pton and are written back in the shortest IPv6 form.
 */
#include "platform/url/url_host.h"

#include <arpa/inet.h>
#include <glib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/url/url.h"
#include "platform/url/url_idna.h"
#include "platform/url/url_text.h"

namespace velmo::platform {

namespace {

using url_text::hex_value;
using HostResult = std::variant<std::string, UrlParseError>;

UrlParseError host_error(std::string reason, std::string_view host) {
    return UrlParseError{reason + " in host \"" + std::string(host) + "\""};
}

std::string describe_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII is quoted; anything else is shown in hex, so a tab reads 0x09.
    if (byte > 0x20 && byte < 0x7f) return std::string("'") + c + "'";
    char buffer[8];
    g_snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return buffer;
}

bool is_forbidden_host_char(char c) {
    // NUL is tested on its own because a string_view made from a literal ends before the
    // terminator, so find would never see it.
    return c == '\0' || std::string_view("\t\n\r #/:<>?@[\\]^|").find(c) != std::string_view::npos;
}

bool is_forbidden_domain_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '%' || is_forbidden_host_char(c);
}

// One part of an IPv4 address: decimal, octal with a leading "0", or
// hexadecimal with "0x".
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
    // Examples: "0x1A" is 26, "017" is 15, and "09" fails because 9 is not an octal digit; a lone
    // "0" stays decimal.
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    // A bare prefix such as "0x" reads as 0, but an empty label is not a number.
    if (part.empty()) return radix == 10 ? std::nullopt : std::optional<std::uint64_t>(0);
    std::uint64_t value = 0;
    for (const char c : part) {
        const int digit = hex_value(c);
        if (digit < 0 || digit >= radix) return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        // Keeps the value from overflowing 64 bits while leaving it above every range check that
        // follows.
        if (value > 0xffffffffULL) value = 0x100000000ULL;  // saturate: too large either way
    }
    return value;
}

// Always yields at least one label; "a..b." gives "a", "", "b" and "".
std::vector<std::string_view> split_labels(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        labels.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return labels;
}

// A host whose last label is a number is an IPv4 address, or an error.
bool ends_in_number(std::string_view host) {
    std::vector<std::string_view> labels = split_labels(host);
    // A trailing dot is ignored, so "1.2.3.4." is judged by "4"; an empty host is not a number.
    if (labels.back().empty()) {
        if (labels.size() == 1) return false;
        labels.pop_back();
    }
    const std::string_view last = labels.back();
    // All digits count even when the value is too large, so parse_ipv4 reports the error instead
    // of the host passing as a domain.
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    return parse_ipv4_number(last).has_value();
}

HostResult parse_ipv4(std::string_view host) {
    std::vector<std::string_view> labels = split_labels(host);
    if (labels.back().empty() && labels.size() > 1) labels.pop_back();
    // At most four parts, so "1.2.3.4.5" is refused.
    if (labels.size() > 4) return host_error("too many parts for an IPv4 address", host);
    std::vector<std::uint64_t> numbers;
    for (const std::string_view label : labels) {
        const std::optional<std::uint64_t> number = parse_ipv4_number(label);
        if (!number) return host_error("invalid IPv4 number \"" + std::string(label) + "\"", host);
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return host_error("IPv4 part out of range", host);
    }
    const std::size_t free_bytes = 5 - numbers.size();
    if (numbers.back() >= (1ULL << (8 * free_bytes))) return host_error("IPv4 address out of range", host);
    std::uint64_t address = numbers.back();
    // The first number goes in the highest byte, and each later one a byte lower.
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return std::to_string((address >> 24) & 0xff) + '.' + std::to_string((address >> 16) & 0xff) + '.' +
           std::to_string((address >> 8) & 0xff) + '.' + std::to_string(address & 0xff);
}

// Lowercase hexadecimal pieces; the longest run of two or more zero pieces
// (the first of equals) written as "::".
HostResult parse_ipv6(std::string_view host) {
    std::array<unsigned char, 16> bytes{};
    // inet_pton reads a C string: a NUL would hide what follows it.
    if (host.find_first_of(std::string_view("%\0", 2)) != std::string_view::npos ||
        inet_pton(AF_INET6, std::string(host).c_str(), bytes.data()) != 1) {
        return host_error("invalid IPv6 address", host);
    }
    std::array<unsigned, 8> pieces{};
    for (std::size_t i = 0; i < 8; ++i) pieces[i] = (unsigned{bytes[2 * i]} << 8) | bytes[2 * i + 1];
    std::size_t best_start = 8;
    // Starting at length 1 means only runs of two or more zeros win, and the strict comparison
    // keeps the first of equal runs; a start of 8 means no run.
    std::size_t best_length = 1;
    for (std::size_t i = 0; i < 8;) {
        std::size_t j = i;
        while (j < 8 && pieces[j] == 0) ++j;
        if (j - i > best_length) {
            best_start = i;
            best_length = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    std::string text = "[";
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == best_start) {
            // A run at the start writes both colons; elsewhere the previous piece already wrote
            // one. So 1:0:0:0:0:0:0:1 comes out as "[1::1]", and all zeros as "[::]".
            text += i == 0 ? "::" : ":";
            i += best_length - 1;
            continue;
        }
        char buffer[8];
        g_snprintf(buffer, sizeof buffer, "%x", pieces[i]);
        text += buffer;
        if (i != 7) text += ':';
    }
    return text + ']';
}

}  // namespace

HostResult parse_special_host(std::string_view host, bool bracketed_ipv6) {
    if (bracketed_ipv6) return parse_ipv6(host);
    if (host.empty()) return UrlParseError{"empty host"};
    // Decoding comes first, so escaped characters are checked and converted like written ones.
    const std::string decoded = url_text::percent_decode(host);
    // Bytes that are not UTF-8 would be read as U+FFFD, which no domain may hold.
    if (!g_utf8_validate_len(decoded.data(), decoded.size(), nullptr)) return host_error("invalid UTF-8", host);
    std::variant<std::string, UrlParseError> converted = domain_to_ascii(decoded);
    if (auto* error = std::get_if<UrlParseError>(&converted)) return std::move(*error);
    const std::string& domain = std::get<std::string>(converted);
    if (domain.empty()) return UrlParseError{"empty host"};
    for (const char c : domain) {
        // Forbidden characters are looked for in the converted form, so one produced by decoding
        // or conversion is refused too.
        if (is_forbidden_domain_char(c)) {
            return host_error("forbidden character " + describe_char(c), domain);
        }
    }
    if (ends_in_number(domain)) return parse_ipv4(domain);
    return domain;
}

HostResult parse_opaque_host(std::string_view host, bool bracketed_ipv6) {
    if (bracketed_ipv6) return parse_ipv6(host);
    for (const char c : host) {
        if (is_forbidden_host_char(c)) return host_error("forbidden character " + describe_char(c), host);
    }
    // An opaque host is neither decoded nor lowercased; only characters in the c0_control encode
    // set are escaped.
    return url_text::percent_encode(host, url_text::EncodeSet::c0_control);
}

}  // namespace velmo::platform
