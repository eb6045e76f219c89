/*
 * Parses text of the form major.minor.patch, with optional -pre-release and +build parts, into a
 * SemanticVersion. On failure it returns a VersionParseError whose message names the position and
 * the part. VersionReader walks the text once with a single cursor, and each reading step advances
 * it and records its part in last_part_. On failure a step stores the message through fail and
 * returns false, so read stops at the first error. to_string writes the parts back in the same
 * layout.
 */
#include "context/identity/semantic_version.h"

#include <cstdio>
#include <limits>
#include <optional>

namespace velmo::context {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Names a character for an error text; bytes outside printable ASCII by value.
std::string describe_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than space is quoted; any other byte is shown as hex, so a tab becomes
    // byte 0x09.
    if (byte >= 0x21 && byte <= 0x7e) return std::string("'") + c + "'";
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return std::string("byte ") + buffer;
}

class VersionReader {
public:
    explicit VersionReader(std::string_view text) : text_(text) {}

    VersionParseResult read() {
        SemanticVersion version;
        // The short-circuit chain stops at the first failed step, leaving error_ as that step set
        // it.
        if (!read_number("major", version.major) || !expect_dot("major") ||
            !read_number("minor", version.minor) || !expect_dot("minor") ||
            !read_number("patch", version.patch)) {
            return VersionParseError{error_};
        }
        if (peek() == '-') {
            ++position_;
            if (!read_identifiers("pre-release", true, version.pre_release)) return VersionParseError{error_};
        }
        if (peek() == '+') {
            ++position_;
            if (!read_identifiers("build metadata", false, version.build_metadata)) {
                return VersionParseError{error_};
            }
        }
        // Anything left after the last part is an error; for example, "1.2.3x" reports 'x' after
        // patch version number at position 5.
        if (position_ < text_.size()) {
            return VersionParseError{"unexpected character " + describe_char(text_[position_]) +
                                     " after " + last_part_ + " at position " + std::to_string(position_)};
        }
        return version;
    }

private:
    std::optional<char> peek() const {
        if (position_ < text_.size()) return text_[position_];
        return std::nullopt;
    }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool read_number(const char* part, std::uint64_t& value) {
        const std::string what = std::string(part) + " version number";
        last_part_ = what;
        const std::size_t start = position_;
        while (position_ < text_.size() && is_digit(text_[position_])) ++position_;
        // No digits were read; the message tells end of input apart from a wrong character.
        if (position_ == start) {
            if (position_ == text_.size()) return fail("unexpected end of input while parsing " + what);
            return fail("unexpected character " + describe_char(text_[position_]) + " while parsing " + what +
                        ", expected a digit");
        }
        const std::string_view digits = text_.substr(start, position_ - start);
        // A lone 0 is allowed, but "01" is rejected before conversion.
        if (digits.size() > 1 && digits.front() == '0') return fail("invalid leading zero in " + what);
        if (!to_u64(digits, value)) return fail("value of " + what + " exceeds the 64-bit range");
        return true;
    }

    bool expect_dot(const char* after) {
        if (peek() == '.') {
            ++position_;
            return true;
        }
        if (position_ == text_.size()) {
            return fail(std::string("unexpected end of input after ") + after + " version number, expected '.'");
        }
        return fail("unexpected character " + describe_char(text_[position_]) + " after " + after +
                    " version number, expected '.'");
    }

    // Dot-separated identifiers up to "+" or the end; numeric pre-release
    // identifiers may not have leading zeros.
    bool read_identifiers(const char* part, bool numeric_rule, std::string& out) {
        last_part_ = std::string(part) + " identifier";
        const std::size_t start = position_;
        while (true) {
            const std::size_t identifier_start = position_;
            bool all_digits = true;
            while (position_ < text_.size() && is_identifier_char(text_[position_])) {
                all_digits = all_digits && is_digit(text_[position_]);
                ++position_;
            }
            const std::string_view identifier = text_.substr(identifier_start, position_ - identifier_start);
            if (identifier.empty()) {
                // In "1.0.0-a..b" this reports an empty segment. A character outside letters,
                // digits and '-', such as the '_' in "1.0.0-_", is reported by name.
                if (position_ < text_.size() && text_[position_] != '.' && text_[position_] != '+') {
                    return fail("invalid character " + describe_char(text_[position_]) + " in " + part +
                                " identifier");
                }
                return fail(std::string("empty identifier segment in ") + part);
            }
            // Only pre-release applies the leading-zero rule, so "1.0.0-01" fails while "1.0.0+01"
            // parses; a mixed identifier such as "0a" is allowed.
            if (numeric_rule && all_digits && identifier.size() > 1 && identifier.front() == '0') {
                return fail(std::string("invalid leading zero in ") + part + " numeric identifier");
            }
            if (peek() != '.') break;
            ++position_;
        }
        // The stored text spans all identifiers with their dots but leaves out the leading '-' or
        // '+'.
        out = std::string(text_.substr(start, position_ - start));
        return true;
    }

    static bool to_u64(std::string_view digits, std::uint64_t& value) {
        constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
        value = 0;
        for (const char c : digits) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Checks before multiplying: value * 10 + digit exceeds the maximum exactly when value
            // > (max - digit) / 10 with integer division. For example, 18446744073709551616 fails
            // on its last digit.
            if (value > (kMax - digit) / 10) return false;
            value = value * 10 + digit;
        }
        return true;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::string error_;
    std::string last_part_;
};

}  // namespace

std::string SemanticVersion::to_string() const {
    std::string text = std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
    // An empty part is left out along with its separator, so "1.2.3-rc.1+b5" parses and prints
    // back unchanged.
    if (!pre_release.empty()) text += '-' + pre_release;
    if (!build_metadata.empty()) text += '+' + build_metadata;
    return text;
}

VersionParseResult parse_semantic_version(std::string_view text) {
    // Empty input gets its own message before the reader runs.
    if (text.empty()) return VersionParseError{"empty string, expected a semantic version"};
    return VersionReader(text).read();
}

}  // namespace velmo::context
