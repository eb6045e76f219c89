#pragma once

#include <functional>

namespace velmo::platform {

// Exit status of a process whose main panicked.
inline constexpr int kPanicExitStatus = 101;

// The runtime's start, on the primary thread: makes sure descriptors 0, 1
// and 2 are open (/dev/null where one is closed; status 255 when that
// fails), gives the thread its identity
// and the name "main" in the runtime's record, installs the stack-overflow
// report, and the fatal-error line and abort for exceptions that are not
// panics and for a failed allocation, then runs `program_main`. Returns 101 when it panicked, otherwise 0, after
// flushing buffered output; the caller returns that from the C++ main.
int run_main(const std::function<void()>& program_main);

}  // namespace velmo::platform
