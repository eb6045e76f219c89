/*
 * Wraps setenv and getenv. Text holding a NUL is refused before the system sees it, a setenv
 * failure becomes errno's text with its number, and a read returns getenv's value as a copied
 * string.
 */
#include "platform/environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmo::platform {

std::optional<EnvironmentError> set_environment_variable(std::string_view name,
                                                         std::string_view value) {
    // A NUL would end the C string early, so a different variable or value would be set than
    // asked.
    if (name.find('\0') != std::string_view::npos || value.find('\0') != std::string_view::npos) {
        return EnvironmentError{true, "strings passed to WinAPI cannot contain NULs"};
    }
    const std::string name_text(name);
    const std::string value_text(value);
    if (::setenv(name_text.c_str(), value_text.c_str(), 1) != 0) {
        // errno is saved at once, before later calls can change it.
        const int error = errno;
        return EnvironmentError{false, std::strerror(error) + std::string(" (os error ") +
                                           std::to_string(error) + ")"};
    }
    return std::nullopt;
}

std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace velmo::platform
