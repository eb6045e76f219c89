// The package version parser. Accepted texts are checked against the grammar
// as semver.org publishes it in regular-expression form, and against their
// own text form.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "context/identity/semantic_version.h"
#include "fuzz/fuzz_require.h"

namespace {

using velmo::context::parse_semantic_version;
using velmo::context::SemanticVersion;
using velmo::context::VersionParseError;
using velmo::fuzz::require;

// std::regex backtracks recursively; longer texts are checked without it.
constexpr std::size_t kRegexLimit = 160;

// Built once on the first call and shared by every later run. It anchors the whole text, captures
// major, minor and patch as groups 1 to 3, forbids leading zeros in those numbers and in numeric
// prerelease parts, and allows build metadata after a '+'.
const std::regex& semver_grammar() {
    static const std::regex grammar(
        R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
        R"((?:-((?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*)(?:\.(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))*))?)"
        R"((?:\+([0-9a-zA-Z-]+(?:\.[0-9a-zA-Z-]+)*))?$)");
    return grammar;
}

// Whether a decimal number without leading zeros fits in 64 bits.
bool fits_u64(const std::string& digits) {
    // The largest 64-bit unsigned value in decimal. Among texts of equal length without leading
    // zeros, string order matches numeric order, so "18446744073709551616" compares greater and
    // fails.
    constexpr std::string_view kMax = "18446744073709551615";
    return digits.size() < kMax.size() || (digits.size() == kMax.size() && digits <= kMax);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmo::fuzz::as_text(data, size);
    const auto parsed = parse_semantic_version(text);
    const SemanticVersion* version = std::get_if<SemanticVersion>(&parsed);

    if (version) {
        // Round trip: the parser keeps no other spelling of an accepted text, so writing the
        // version back gives the input byte for byte.
        const std::string written = version->to_string();
        require(written == text, "an accepted version is written as it was read", written);
        const auto again = parse_semantic_version(written);
        require(std::holds_alternative<SemanticVersion>(again) && std::get<SemanticVersion>(again) == *version,
                "a version's text form reads back as an equal version", written);
    } else {
        // A refused text must come with a non-empty description.
        require(!std::get<VersionParseError>(parsed).description.empty(), "a refusal says why");
    }

    // Longer texts skip both grammar checks and get only the round-trip checks above.
    if (text.size() <= kRegexLimit) {
        const std::string copy(text);
        std::smatch match;
        const bool grammatical = std::regex_match(copy, match, semver_grammar());
        if (version) require(grammatical, "an accepted version follows the grammar");
        // The converse holds only when all three numbers fit. A grammatical text such as
        // "18446744073709551616.0.0" may be refused for overflow without failing the run.
        if (grammatical && fits_u64(match[1]) && fits_u64(match[2]) && fits_u64(match[3])) {
            require(version != nullptr, "a grammatical version with 64-bit numbers is accepted");
        }
    }
    return 0;
}
