#pragma once

#include "context/config/window_definition.h"

namespace velmo::context {

// The program's one window: "main", titled "Velmo", 1280 by 840, no smaller
// than 380 wide and 500 high, centred, loading the frontend address itself.
WindowDefinition make_main_window_definition();

}  // namespace velmo::context
