#pragma once

#include <string_view>

namespace velmo::platform {

// Writes "fatal runtime error: <what>" as one line to standard error and
// aborts the process at once, without unwinding.
[[noreturn]] void fatal_runtime_error(std::string_view what) noexcept;

}  // namespace velmo::platform
