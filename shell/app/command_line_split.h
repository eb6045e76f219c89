#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::shell {

// Splits a process's command line into its arguments by the standard Windows
// rules (the program's name first, read without escapes; then backslash runs
// and double quotes as the C runtime reads them). A missing or empty command
// line gives one argument: `module_file_name`, or an empty text when that is
// unknown too.
std::vector<std::string> split_command_line(std::string_view command_line,
                                            const std::optional<std::string>& module_file_name);

}  // namespace velmo::shell
