#pragma once

#include <string>

#include "platform/source_position.h"

namespace velmo::shell {

// Panics with `message` at the shell's own source location (the report names
// the file from the repository's root, the line and the column).
[[noreturn]] void shell_panic(std::string message,
                              platform::SourcePosition where = platform::SourcePosition::current());

}  // namespace velmo::shell
