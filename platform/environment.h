#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo::platform {

// Why a variable could not be set. `contains_nul` tells the one case the
// system is never asked about.
struct EnvironmentError {
    bool contains_nul = false;
    std::string text;
};

// Sets the process environment variable `name` to `value` (setenv). Refuses a
// name or value holding a NUL character before asking the system, with the
// text "strings passed to WinAPI cannot contain NULs"; otherwise a failure
// carries the system's error text.
std::optional<EnvironmentError> set_environment_variable(std::string_view name,
                                                         std::string_view value);

// The variable's value, or nothing when it is not set.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace velmo::platform
