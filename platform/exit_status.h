#pragma once

#include <cstdint>

namespace velmo::platform {

// The status reported when the process ends with an exit code that the
// process's 8-bit status cannot carry: the C library's EXIT_FAILURE.
inline constexpr int kUnrepresentableExitStatus = 1;

// The status the process reports for `code`: 0 to 255 as they are; any other
// code (negative, or above 255) as kUnrepresentableExitStatus, so that it is
// never cut down to 0 or to some unrelated small status.
int process_exit_status(std::int64_t code);

}  // namespace velmo::platform
