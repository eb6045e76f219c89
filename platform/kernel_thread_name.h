#pragma once

#include <string>
#include <string_view>

namespace velmo::platform {

// The kernel keeps at most 15 bytes of a thread's name. Returns the longest
// prefix of `name` that fits without splitting a UTF-8 sequence.
std::string kernel_thread_name(std::string_view name);

// Gives the calling thread its kernel name (truncated as above). Failures are
// ignored: the name is only a debugging aid there; the runtime's own record
// keeps the full name.
void set_kernel_thread_name(std::string_view name);

}  // namespace velmo::platform
