#pragma once

#include <string>
#include <string_view>

namespace velmo::shell {

// The failure of a call that no grant allows; `command` is the whole command
// text as the page sent it.
std::string command_not_allowed_message(std::string_view command);

// The failure of a call that no command handler takes.
std::string command_not_found_message(std::string_view command);

}  // namespace velmo::shell
