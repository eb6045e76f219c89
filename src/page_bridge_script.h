#pragma once

#include <string>
#include <string_view>

#include "platform/platform_traits.h"

namespace velmo::startup {

// The page half of the shell's message bridge for this run: the shell's
// bridge template with its message-processing function put in raw, and the
// operating-system name, the channel-data fetch command and `invoke_key` put
// in as script-form values.
std::string render_page_bridge_script(std::string_view invoke_key,
                                      const platform::PlatformTraits& traits);

}  // namespace velmo::startup
