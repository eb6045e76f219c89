#pragma once

#include <optional>

#include "context/icon/app_icon.h"
#include "platform/icon/icon_services.h"

namespace velmo::context {

// Reads the program's own icon group at the system's icon size. Every failure
// is silent and gives no icon.
std::optional<AppIcon> load_default_window_icon();

// The same step over the given icon and bitmap services. Every handle it
// obtains is released before it returns, on every path.
std::optional<AppIcon> load_default_window_icon(platform::IconServices& system);

}  // namespace velmo::context
