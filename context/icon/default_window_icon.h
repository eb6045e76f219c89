#pragma once

#include <optional>

#include "context/icon/app_icon.h"

namespace velmo::context {

// Reads the program's own icon group at the system's icon size. Every failure
// is silent and gives no icon.
std::optional<AppIcon> load_default_window_icon();

}  // namespace velmo::context
