#pragma once

#include <string>
#include <vector>

namespace velmo::shell {

// The process's command-line arguments, the program's own name first; a
// managed state for the modules.
struct ProcessArguments {
    std::vector<std::string> arguments;
};

}  // namespace velmo::shell
