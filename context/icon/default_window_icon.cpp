#include "context/icon/default_window_icon.h"

namespace velmo::context {

// The icon resources are not embedded yet: no icon.
std::optional<AppIcon> load_default_window_icon() { return std::nullopt; }

}  // namespace velmo::context
