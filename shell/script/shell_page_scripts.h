#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "context/config/security_settings.h"
#include "shell/shell_error.h"

namespace velmo::shell {

// What the shell tells every page about its isolation pattern, as JSON text:
// {"pattern":"brownfield"}. The shell carries out only the brownfield
// pattern; an isolation folder is refused, so that no page runs believing it
// is isolated when it is not.
std::variant<std::string, ShellError> page_pattern_json(const context::PagePattern& pattern);

// The script that publishes page_pattern_json() on the page as
// window.__USHER_PATTERN__.
std::variant<std::string, ShellError> render_pattern_script(const context::PagePattern& pattern);

// The freeze-prototype script, added to every page when the security
// settings' `freezePrototype` is true.
std::string_view freeze_prototype_script();

}  // namespace velmo::shell
