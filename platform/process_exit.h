#pragma once

namespace velmo::platform {

// Ends the process after flushing buffered output. `status` is reported as
// process_exit_status(status) gives it: 0 to 255 as they are, any other code
// as a failure, never as 0.
[[noreturn]] void exit_process(int status);

}  // namespace velmo::platform
