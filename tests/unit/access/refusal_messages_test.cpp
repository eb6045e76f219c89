/*
 * Checks the exact refusal texts and constant_time_equal. The message builders insert the command
 * unchanged, so an empty command leaves two spaces. The equality cases compare equal only for
 * byte-identical strings, across length differences, a differing first or last byte, embedded zero
 * bytes and a high byte.
 */
#include "shell/access/refusal_messages.h"

#include <gtest/gtest.h>

#include "shell/access/constant_time_equal.h"

namespace velmo::shell {
namespace {

TEST(RefusalMessages, CarryTheWholeCommandText) {
    EXPECT_EQ(command_not_allowed_message("plugin:window|set_size"),
              "Command plugin:window|set_size not allowed by ACL");
    EXPECT_EQ(command_not_allowed_message(""), "Command  not allowed by ACL");
    EXPECT_EQ(command_not_found_message("greet"), "Command greet not found");
}

struct EqualCase {
    std::string_view left;
    std::string_view right;
    bool equal;
};

TEST(ConstantTimeEqual, EqualOnlyForTheSameBytes) {
    using namespace std::string_view_literals;
    // The sv literals keep the bytes after an embedded zero; built from a plain pointer, both
    // strings would end at the zero.
    const EqualCase cases[] = {
        {"", "", true},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"xbc", "abc", false},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"a\0c"sv, "a\0d"sv, false},
        {"\xff"sv, "\x7f"sv, false},
    };
    for (const auto& [left, right, equal] : cases) {
        EXPECT_EQ(constant_time_equal(left, right), equal) << left << " / " << right;
    }
}

}  // namespace
}  // namespace velmo::shell
