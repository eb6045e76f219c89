/*
 * Checks parse_semantic_version, which returns a variant holding either a SemanticVersion or a
 * VersionParseError with a readable description. Valid inputs must parse to the expected fields
 * and print back to exactly the same text. Invalid inputs are matched by a fragment of the
 * description, so the wording around that fragment may change.
 */
#include "context/identity/semantic_version.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velmo::context {
namespace {

struct ValidCase {
    std::string_view text;
    SemanticVersion expected;
};

TEST(SemanticVersion, ParsesValidVersions) {
    // The largest 64-bit value is accepted in each numeric field; the cases below refuse one more
    // than it.
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    // Leading zeros are accepted in build metadata, as in 001, and in alphanumeric pre-release
    // parts such as 0A. In the four-dash case the first dash only starts the pre-release, which
    // therefore keeps three dashes.
    const ValidCase cases[] = {
        {"0.5.0", {0, 5, 0, "", ""}},
        {"0.0.0", {0, 0, 0, "", ""}},
        {"1.2.3", {1, 2, 3, "", ""}},
        {"10.20.30", {10, 20, 30, "", ""}},
        {"1.0.0-alpha", {1, 0, 0, "alpha", ""}},
        {"1.0.0-alpha.1", {1, 0, 0, "alpha.1", ""}},
        {"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
        {"1.0.0-x.7.z.92", {1, 0, 0, "x.7.z.92", ""}},
        {"1.0.0-x-y-z.--", {1, 0, 0, "x-y-z.--", ""}},
        {"1.0.0-0A.is.legal", {1, 0, 0, "0A.is.legal", ""}},
        {"1.0.0+20130313144700", {1, 0, 0, "", "20130313144700"}},
        {"1.0.0+001", {1, 0, 0, "", "001"}},
        {"1.0.0-beta+exp.sha.5114f85", {1, 0, 0, "beta", "exp.sha.5114f85"}},
        {"1.0.0+21AF26D3----117B344092BD", {1, 0, 0, "", "21AF26D3----117B344092BD"}},
        {"1.2.3----RC-SNAPSHOT.12.9.1--.12+788", {1, 2, 3, "---RC-SNAPSHOT.12.9.1--.12", "788"}},
        {"18446744073709551615.0.0", {kMax, 0, 0, "", ""}},
        {"0.0.18446744073709551615", {0, 0, kMax, "", ""}},
    };
    for (const ValidCase& c : cases) {
        const VersionParseResult result = parse_semantic_version(c.text);
        const auto* version = std::get_if<SemanticVersion>(&result);
        // ASSERT stops the whole test at the first version that fails, and it prints the parser's
        // reason from the other variant member.
        ASSERT_NE(version, nullptr) << c.text << ": " << std::get<VersionParseError>(result).description;
        EXPECT_EQ(*version, c.expected) << c.text;
        // Round-tripping shows that nothing, such as zeros or separators, is normalised away.
        EXPECT_EQ(version->to_string(), c.text) << "text form of " << c.text;
    }
}

struct InvalidCase {
    std::string_view text;
    std::string_view fragment_of_description;
};

TEST(SemanticVersion, RefusesInvalidVersionsWithAReason) {
    // A disallowed printable character is quoted, while a space or a byte outside ASCII is named
    // by its hex value. Empty dot-separated parts, a second plus sign and numbers past 64 bits are
    // each refused here.
    const InvalidCase cases[] = {
        {"", "empty"},
        {"1", "end of input after major"},
        {"1.2", "end of input after minor"},
        {"1.2.", "end of input while parsing patch"},
        {"1.2.3.4", "unexpected character '.' after patch"},
        {"01.1.1", "leading zero in major"},
        {"1.01.1", "leading zero in minor"},
        {"1.1.01", "leading zero in patch"},
        {"1.2.3-0123", "leading zero in pre-release"},
        {"1.2.3-alpha.01", "leading zero in pre-release"},
        {"1.2.3-", "empty identifier segment in pre-release"},
        {"1.2.3-+build", "empty identifier segment in pre-release"},
        {"1.2.3-a..b", "empty identifier segment in pre-release"},
        {"1.2.3+", "empty identifier segment in build metadata"},
        {"1.2.3+a..b", "empty identifier segment in build metadata"},
        {"1.2.3-alpha_beta", "unexpected character '_' after pre-release"},
        {"1.2.3+build+extra", "unexpected character '+' after build metadata"},
        {"1.2.3-\xce\xb1", "invalid character byte 0xCE in pre-release"},
        {"1.2.3 ", "unexpected character byte 0x20 after patch"},
        {" 1.2.3", "while parsing major"},
        {"v1.2.3", "unexpected character 'v' while parsing major"},
        {"1.2.-3", "while parsing patch"},
        {"-1.0.0", "while parsing major"},
        {"18446744073709551616.0.0", "major version number exceeds the 64-bit range"},
        {"1.99999999999999999999.0", "minor version number exceeds the 64-bit range"},
    };
    for (const InvalidCase& c : cases) {
        const VersionParseResult result = parse_semantic_version(c.text);
        const auto* error = std::get_if<VersionParseError>(&result);
        ASSERT_NE(error, nullptr) << "\"" << c.text << "\" parsed";
        // Only the fragment is required, so a case passes if the description contains it anywhere.
        EXPECT_NE(error->description.find(c.fragment_of_description), std::string::npos)
            << "\"" << c.text << "\": " << error->description;
    }
}

}  // namespace
}  // namespace velmo::context
