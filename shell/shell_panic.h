#pragma once

#include <source_location>
#include <string>

namespace velmo::shell {

// Panics with `message` at the shell's own source location (the report names
// the file from the repository's root, the line and the column).
[[noreturn]] void shell_panic(std::string message,
                              std::source_location where = std::source_location::current());

}  // namespace velmo::shell
