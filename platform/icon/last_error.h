#pragma once

#include <cstdint>

namespace velmo::platform {

// The calling thread's last error code, as the system keeps it for each
// thread: set by a service that fails, left alone by one that succeeds.
std::uint32_t thread_last_error();
void set_thread_last_error(std::uint32_t code);

}  // namespace velmo::platform
