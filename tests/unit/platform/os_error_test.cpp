/*
 * Checks that describe_os_error gives the system's text followed by "(os error N)", with EAGAIN as
 * 11 and ENOMEM as 12 as on Linux.
 */
#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace velmo::platform {
namespace {

TEST(DescribeOsError, GivesTheSystemTextAndNumber) {
    EXPECT_EQ(describe_os_error(os_error(EAGAIN)), "Resource temporarily unavailable (os error 11)");
    EXPECT_EQ(describe_os_error(os_error(ENOMEM)), "Cannot allocate memory (os error 12)");
}

}  // namespace
}  // namespace velmo::platform
