#pragma once

#include <optional>

#include "context/config/window_definition.h"

namespace velmo::shell::gtk {

// A rectangle of the screen in logical pixels (the monitor's work area).
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a new window goes.
enum class Placement { toolkit_default, centred, at_position };

// The size and position rules of one window, in whole logical pixels, ready
// for the toolkit: a bound that the definition leaves open is absent.
struct WindowGeometry {
    int width = 0;
    int height = 0;
    std::optional<int> min_width;
    std::optional<int> min_height;
    std::optional<int> max_width;
    std::optional<int> max_height;
    Placement placement = Placement::toolkit_default;
    int x = 0;
    int y = 0;
};

// Reads the definition's size, bounds and position. The initial size is kept
// within the bounds; `x` and `y` place the window only when both are given,
// and then win over `center`. With `preventOverflow` on, the window is kept
// within `work_area` (less the margin, when one is given).
WindowGeometry window_geometry(const context::WindowDefinition& definition, const ScreenArea& work_area);

}  // namespace velmo::shell::gtk
