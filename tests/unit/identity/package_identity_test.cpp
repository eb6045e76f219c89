/*
 * Checks make_package_identity, which parses the version text and builds the description from
 * fixed wording plus the frontend address. A version that fails to parse throws platform::Panic,
 * whose message is the parser's reason after an unwrap-style prefix.
 */
#include "context/identity/package_identity.h"

#include <gtest/gtest.h>

#include "platform/panic.h"

namespace velmo::context {
namespace {

constexpr std::string_view kDefaultAddress = "https://velmo.quorbell.test/app/";

TEST(PackageIdentity, HoldsTheProgramsIdentity) {
    const PackageIdentity identity = make_package_identity("0.5.0", kDefaultAddress);
    EXPECT_EQ(identity.name, "Velmo");
    EXPECT_EQ(identity.version, (SemanticVersion{0, 5, 0, "", ""}));
    EXPECT_EQ(identity.version.to_string(), "0.5.0");
    EXPECT_EQ(identity.authors, "");
    EXPECT_EQ(identity.description,
              "Velmo for Windows and macOS: a small window around https://velmo.quorbell.test/app/");
    // 83 is made of 5 for the program name, 46 for the fixed wording between the name and the
    // address, and 32 for the default address.
    EXPECT_EQ(identity.description.size(), 83u);
    EXPECT_EQ(identity.package_name, "velmo-desktop");
}

TEST(PackageIdentity, DescriptionFollowsTheFrontendAddress) {
    const PackageIdentity identity = make_package_identity("0.5.0", "http://127.0.0.1:8123/app/");
    EXPECT_EQ(identity.description, "Velmo for Windows and macOS: a small window around http://127.0.0.1:8123/app/");
    // The same 5 + 46, plus 26 for this shorter address.
    EXPECT_EQ(identity.description.size(), 5u + 46u + 26u);
}

TEST(PackageIdentity, KeepsPreReleaseAndBuildParts) {
    const PackageIdentity identity = make_package_identity("1.2.3-rc.1+build.7", kDefaultAddress);
    EXPECT_EQ(identity.version.pre_release, "rc.1");
    EXPECT_EQ(identity.version.build_metadata, "build.7");
}

TEST(PackageIdentity, PanicsOnAVersionThatDoesNotParse) {
    struct Case {
        std::string_view version;
        std::string_view description;
    };
    const Case cases[] = {
        {"0.5", "unexpected end of input after minor version number, expected '.'"},
        {"0.05.0", "invalid leading zero in minor version number"},
        {"0.5.0!", "unexpected character '!' after patch version number at position 5"},
    };
    for (const Case& c : cases) {
        // The call must throw. Reaching ADD_FAILURE means it returned, and the loop goes on to the
        // next case either way.
        try {
            (void)make_package_identity(c.version, kDefaultAddress);
            ADD_FAILURE() << c.version << " did not panic";
        } catch (const platform::Panic& panic) {
            // The whole message is compared, so both the prefix and the parser's wording must
            // match exactly. In the last case the position of '!' counts from zero.
            EXPECT_EQ(panic.message, "called `Result::unwrap()` on an `Err` value: " + std::string(c.description));
        }
    }
}

}  // namespace
}  // namespace velmo::context
