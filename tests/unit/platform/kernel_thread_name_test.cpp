/*
 * Table-driven check that kernel_thread_name keeps a prefix of at most 15 bytes and never cuts a
 * multi-byte UTF-8 character in half.
 */
#include "platform/kernel_thread_name.h"

#include <gtest/gtest.h>

namespace velmo::platform {
namespace {

struct NameCase {
    std::string full;
    std::string kernel;
};

class KernelThreadName : public testing::TestWithParam<NameCase> {};

TEST_P(KernelThreadName, KeepsAtMostFifteenBytesOfWholeCharacters) {
    EXPECT_EQ(kernel_thread_name(GetParam().full), GetParam().kernel);
}

// Worked lengths: "usher generated" is exactly 15 bytes. "fourteen bytes" is 14, so adding "é"
// would reach 16. "thirteen byte" is 13, so "é" fits at bytes 14 and 15 and the trailing "x" is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Names, KernelThreadName,
    testing::Values(NameCase{"", ""}, NameCase{"main", "main"},
                    NameCase{"exactly fifteen", "exactly fifteen"},
                    NameCase{"usher generated context creation", "usher generated"},
                    // "é" is two bytes; the 15th byte would split it.
                    NameCase{"fourteen bytes\xC3\xA9", "fourteen bytes"},
                    NameCase{"thirteen byte\xC3\xA9x", "thirteen byte\xC3\xA9"}));

}  // namespace
}  // namespace velmo::platform
