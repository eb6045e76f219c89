#pragma once

namespace velmo::platform {

// Ends the process with `status` after flushing buffered output.
[[noreturn]] void exit_process(int status);

}  // namespace velmo::platform
