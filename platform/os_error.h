#pragma once

#include <string>
#include <system_error>

namespace velmo::platform {

// An operating-system error as panic messages show it:
// "Resource temporarily unavailable (os error 11)".
std::string describe_os_error(std::error_code error);

// The error for an errno value.
std::error_code os_error(int errno_value);

}  // namespace velmo::platform
