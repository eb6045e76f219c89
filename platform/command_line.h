#pragma once

#include <optional>
#include <span>
#include <string>

namespace velmo::platform {

// The process's command line as one text, the way the shell expects to find
// it: the process's arguments (from /proc/self/cmdline) joined by
// quote_command_line. Empty when the process has no arguments at all or the
// list cannot be read.
std::string process_command_line();

// Joins `arguments` into one command-line text that the shell's splitting
// rules turn back into the same list. The first argument is the program's
// name, which those rules read without escapes: it is put in double quotes
// when it is empty or holds a space or a tab, and any double quote in it
// cannot be carried and is left out. The other arguments are written bare
// when they are not empty and hold no space, tab or double quote; otherwise
// in double quotes, with backslashes doubled where they precede a double
// quote or the closing quote, and each double quote escaped by a backslash.
std::string quote_command_line(std::span<const std::string> arguments);

// The full path of the running executable (/proc/self/exe), or nothing when
// the system cannot say.
std::optional<std::string> module_file_name();

}  // namespace velmo::platform
