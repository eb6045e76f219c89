/*
 * Maps a 64-bit exit code to a status the process can report.
 */
#include "platform/exit_status.h"

namespace velmo::platform {

int process_exit_status(std::int64_t code) {
    if (code >= 0 && code <= 255) return static_cast<int>(code);
    return kUnrepresentableExitStatus;
}

}  // namespace velmo::platform
