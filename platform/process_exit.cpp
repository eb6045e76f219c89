/*
 * Flushes every C stream, then exits with the status mapped by process_exit_status.
 */
#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/exit_status.h"

namespace velmo::platform {

void exit_process(int status) {
    std::fflush(nullptr);
    std::exit(process_exit_status(status));
}

}  // namespace velmo::platform
