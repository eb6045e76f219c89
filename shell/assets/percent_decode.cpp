/*
 * Decodes request paths in two passes. percent_decode turns %XX escapes into raw bytes. utf8_lossy
 * then checks those bytes as UTF-8, copying well-formed sequences and writing one replacement
 * character for each ill-formed stretch.
 */
#include "shell/assets/percent_decode.h"

#include <optional>

namespace velmo::shell {
namespace {

std::optional<unsigned> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// For a lead byte, the length of its sequence and the range that its second
// byte must fall in (which excludes overlong forms, surrogates and values
// above U+10FFFF); length 0 for a byte that cannot start a sequence.
struct LeadByte {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

constexpr LeadByte classify(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::optional<unsigned> high;
        std::optional<unsigned> low;
        // Both digits must lie inside the text. For "%41" (size 3) at i=0, 2 < 3 holds and 'A' is
        // produced; a trailing "%4" is copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            high = hex_value(text[i + 1]);
            low = hex_value(text[i + 2]);
        }
        if (high && low) {
            // Decoded bytes are not scanned again because i skips both digits, so "%2541" yields
            // "%41", not "A".
            out += static_cast<char>(*high * 16 + *low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += bytes[i++];
            continue;
        }
        const LeadByte kind = classify(lead);
        // valid counts the bytes accepted so far. A byte that cannot lead a sequence starts at 0
        // and is replaced on its own.
        std::size_t valid = kind.length == 0 ? 0 : 1;  // bytes of the sequence seen valid so far
        while (valid > 0 && valid < kind.length && i + valid < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + valid]);
            // Only the second byte has a range that depends on the lead byte; later bytes only
            // need to be continuation bytes.
            const bool fits = valid == 1 ? next >= kind.second_low && next <= kind.second_high
                                         : is_continuation(next);
            if (!fits) break;
            ++valid;
        }
        // A broken or truncated sequence is replaced once for all the bytes it accepted, and
        // scanning resumes at the byte that broke it. For example, E2 82 41 gives one replacement
        // and then 'A'.
        if (kind.length != 0 && valid == kind.length) {
            out.append(bytes.substr(i, valid));
        } else {
            out += kReplacement;
        }
        // A lone invalid byte advances by one, so consecutive invalid bytes each get their own
        // replacement.
        i += valid == 0 ? 1 : valid;
    }
    return out;
}

}  // namespace velmo::shell
