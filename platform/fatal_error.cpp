#include "platform/fatal_error.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace velmo::platform {

void fatal_runtime_error(std::string_view what) noexcept {
    // One write, so that the line is not interleaved with another thread's output.
    std::string line = "fatal runtime error: ";
    line += what;
    line += '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    std::abort();
}

}  // namespace velmo::platform
