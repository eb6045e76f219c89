/*
 * Table-driven check that process_exit_status passes codes 0 to 255 through unchanged. Every other
 * code, negative or too large, maps to kUnrepresentableExitStatus.
 */
#include "platform/exit_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velmo::platform {
namespace {

// One row: a 64-bit code and the status the process should end with.
struct StatusCase {
    std::int64_t code;
    int status;
};

class ExitStatusTable : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatusTable, MapsTheCode) { EXPECT_EQ(process_exit_status(GetParam().code), GetParam().status); }

// The far ends of the 32-bit range fit in int64_t and lie well outside 0..255, so they must also
// map to the failure status.
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStatusTable,
    ::testing::Values(StatusCase{0, 0}, StatusCase{1, 1}, StatusCase{7, 7}, StatusCase{101, 101},
                      StatusCase{255, 255},
                      // Codes the 8-bit status cannot carry are a failure, never
                      // what their low byte would give (0 for 256 and 512, 255 for -1).
                      StatusCase{256, kUnrepresentableExitStatus}, StatusCase{257, kUnrepresentableExitStatus},
                      StatusCase{512, kUnrepresentableExitStatus}, StatusCase{-1, kUnrepresentableExitStatus},
                      StatusCase{-256, kUnrepresentableExitStatus},
                      StatusCase{kInt32Min, kUnrepresentableExitStatus},
                      StatusCase{kInt32Max, kUnrepresentableExitStatus}));

}  // namespace
}  // namespace velmo::platform
