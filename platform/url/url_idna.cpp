/*
 * Turns a percent-decoded domain into its ASCII form. Text that is all ASCII is only lowercased.
 * Anything with a byte of 0x80 or above goes through one shared ICU UTS #46 converter, which
 * writes into a buffer that may be grown once. ICU's per-label error bits are then masked by the
 * set this parser ignores, and the bits that remain are named in the error. Every failure comes
 * back as a UrlParseError that quotes the host, including a converter that could not be opened.
 */
#include "platform/url/url_idna.h"

#include <unicode/uidna.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/url/url.h"

namespace velmo::platform {

namespace {

using DomainResult = std::variant<std::string, UrlParseError>;

// Lets the unique_ptr close the ICU object with uidna_close when the static converter is
// destroyed.
struct UidnaClose {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};
using UidnaHandle = std::unique_ptr<UIDNA, UidnaClose>;

// What the host of an address checks: the DNS length limits and the hyphen
// rules (which ICU always applies) are not among them.
constexpr std::uint32_t kIgnoredErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                         UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                         UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// The one converter, made on first use; ICU's UTS #46 object is immutable and
// may be used from any thread.
const UIDNA* converter() {
    // The lambda runs once under the language's thread-safe static initialisation; if opening
    // fails the handle stays empty, and every later call sees null without trying again.
    static const UidnaHandle idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UidnaHandle handle{
            uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status)};
        return U_SUCCESS(status) ? std::move(handle) : UidnaHandle{};
    }();
    return idna.get();
}

// Produces messages such as: a character is not allowed in host "bad".
UrlParseError domain_error(std::string reason, std::string_view domain) {
    return UrlParseError{reason + " in host \"" + std::string(domain) + "\""};
}

// Joins the names of the set bits in table order with ", "; bits missing from the table add
// nothing, so a set made only of such bits gets the generic message.
std::string describe_errors(std::uint32_t errors) {
    struct Named {
        std::uint32_t bit;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {UIDNA_ERROR_LEADING_COMBINING_MARK, "a label starts with a combining mark"},
        {UIDNA_ERROR_DISALLOWED, "a character is not allowed"},
        {UIDNA_ERROR_PUNYCODE, "invalid punycode"},
        {UIDNA_ERROR_LABEL_HAS_DOT, "a label holds a full stop"},
        {UIDNA_ERROR_INVALID_ACE_LABEL, "invalid \"xn--\" label"},
        {UIDNA_ERROR_BIDI, "right-to-left rules broken"},
        {UIDNA_ERROR_CONTEXTJ, "a joiner out of place"},
    };
    std::string text;
    for (const Named& named : kNames) {
        if ((errors & named.bit) == 0) continue;
        text += text.empty() ? "" : ", ";
        text += named.name;
    }
    return text.empty() ? "invalid international domain name" : text;
}

// A byte counts as ASCII when it is below 0x80; an empty text counts as ASCII.
bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

DomainResult icu_to_ascii(std::string_view domain) {
    const UIDNA* idna = converter();
    if (!idna) return domain_error("no international domain name converter", domain);
    // Four bytes per input byte plus 64 is the first capacity; a 10-byte domain gets 104 bytes.
    std::vector<char> output(domain.size() * 4 + 64);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        const std::int32_t length =
            uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()), output.data(),
                                   static_cast<std::int32_t>(output.size()), &info, &status);
        // On overflow ICU returns the length it needs, and the loop tries once more with that size
        // plus one; a second overflow leaves the loop and ends in the "too long" error.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            output.resize(static_cast<std::size_t>(length) + 1);
            continue;
        }
        // `status` reports failure of the call itself, while per-label problems arrive only in
        // info.errors and are checked next.
        if (U_FAILURE(status)) return domain_error(u_errorName(status), domain);
        // With hyphen and length errors masked off, a 70-character label or one starting with "-"
        // still converts.
        const std::uint32_t errors = info.errors & ~kIgnoredErrors;
        if (errors != 0) return domain_error(describe_errors(errors), domain);
        // The length ICU returns counts output bytes without any terminator, so the string is cut
        // to it.
        return std::string(output.data(), static_cast<std::size_t>(length));
    }
    return domain_error("international domain name too long", domain);
}

}  // namespace

DomainResult domain_to_ascii(std::string_view domain) {
    if (is_ascii(domain)) {
        std::string lowered(domain);
        for (char& c : lowered) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return lowered;
    }
    // Sizes above INT32_MAX / 4 are refused before the int32 casts that ICU needs; the error
    // quotes an empty host rather than the oversized text.
    if (domain.size() > INT32_MAX / 4) return domain_error("international domain name too long", "");
    return icu_to_ascii(domain);
}

}  // namespace velmo::platform
