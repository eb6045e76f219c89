/*
 * Checks that set_environment_variable stores a value that environment_variable then reads back,
 * and that it refuses bad names or values by returning an error object instead. Each refusal case
 * carries its variable, its value and whether the error must be flagged as a NUL problem. NUL
 * refusals must carry one fixed message, while the other refusals need only a non-empty text.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmo::platform {
namespace {

TEST(SetEnvironmentVariable, SetsTheValue) {
    // An empty optional means success, so the read on the next line must see the stored value.
    ASSERT_FALSE(set_environment_variable("VELMO_TEST_ENVIRONMENT", "a value").has_value());
    EXPECT_EQ(environment_variable("VELMO_TEST_ENVIRONMENT"), "a value");
}

struct RefusedCase {
    const char* name;
    std::string variable;
    std::string value;
    bool contains_nul;
};

// Lets the test framework print a case by its name instead of dumping the raw strings, some of
// which hold NUL bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class SetEnvironmentVariableRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(SetEnvironmentVariableRefuses, WithTheReason) {
    const auto error = set_environment_variable(GetParam().variable, GetParam().value);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->contains_nul, GetParam().contains_nul);
    if (GetParam().contains_nul) {
        // Only NUL refusals have a fixed message; for the others the test demands just some text.
        EXPECT_EQ(error->text, "strings passed to WinAPI cannot contain NULs");
    } else {
        EXPECT_FALSE(error->text.empty());
    }
}

// The NUL cases build their strings with an explicit length, for example std::string("a\0b", 3),
// because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetEnvironmentVariableRefuses,
    testing::Values(RefusedCase{"NulInValue", "VELMO_TEST_NUL", std::string("a\0b", 3), true},
                    RefusedCase{"NulInName", std::string("VELMO\0X", 7), "a", true},
                    RefusedCase{"EqualsInName", "VELMO=X", "a", false},
                    RefusedCase{"EmptyName", "", "a", false}),
    [](const testing::TestParamInfo<RefusedCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmo::platform
