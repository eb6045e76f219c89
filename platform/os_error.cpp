/*
 * Renders system error codes as "<message> (os error N)" and builds them from errno values.
 */
#include "platform/os_error.h"

namespace velmo::platform {

std::string describe_os_error(std::error_code error) {
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

std::error_code os_error(int errno_value) { return {errno_value, std::system_category()}; }

}  // namespace velmo::platform
