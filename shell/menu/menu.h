#pragma once

#include <map>
#include <string>
#include <vector>

namespace velmo::shell {

// A menu of the shell, with the labels of the windows it is attached to.
struct Menu {
    std::string id;
    std::vector<std::string> window_labels;
};

using MenuMap = std::map<std::string, Menu>;

}  // namespace velmo::shell
