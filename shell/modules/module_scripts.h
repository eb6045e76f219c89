#pragma once

#include <string>

#include "platform/platform_traits.h"
#include "shell/app/manager.h"

namespace velmo::shell {

// The page scripts of the built-in modules, rendered from the shell's
// templates; every template value goes in in script form.

// "path": the separator and the path-list delimiter of `traits`.
std::string render_path_script(const platform::PlatformTraits& traits);

// "event": the listener-removal function "(event, eventId) => ...", reading
// the listener table under `names.object_name`, put in raw.
std::string render_event_script(const EventListenerNames& names);
std::string render_unregister_listener_function(const EventListenerNames& names);

// "window": the drag-region script with the operating-system name.
std::string render_window_script(const platform::PlatformTraits& traits);

}  // namespace velmo::shell
