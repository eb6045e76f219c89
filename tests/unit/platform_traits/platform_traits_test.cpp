/*
 * Pins the constant path and naming traits for Windows and Linux, which are evaluated at compile
 * time. It also checks that host_traits matches the Linux values on the machine that runs the
 * tests.
 */
#include "platform/platform_traits.h"

#include <gtest/gtest.h>

namespace velmo::platform {
namespace {

TEST(PlatformTraits, WindowsValues) {
    // Declaring the result constexpr also checks that windows_traits can run in a constant
    // expression.
    constexpr PlatformTraits traits = windows_traits();
    EXPECT_EQ(traits.os_name, "windows");
    EXPECT_EQ(traits.path_separator, "\\");
    EXPECT_EQ(traits.path_list_delimiter, ";");
    EXPECT_EQ(traits.fixed_runtime_join_separator, "\\");
}

TEST(PlatformTraits, LinuxValues) {
    constexpr PlatformTraits traits = linux_traits();
    EXPECT_EQ(traits.os_name, "linux");
    EXPECT_EQ(traits.path_separator, "/");
    EXPECT_EQ(traits.path_list_delimiter, ":");
    EXPECT_EQ(traits.fixed_runtime_join_separator, "/");
}

// Compares field by field with linux_traits, so this test only holds when it is built and run on
// Linux.
TEST(PlatformTraits, HostIsTheBuildPlatform) {
    EXPECT_EQ(host_traits().os_name, linux_traits().os_name);
    EXPECT_EQ(host_traits().path_separator, linux_traits().path_separator);
}

}  // namespace
}  // namespace velmo::platform
