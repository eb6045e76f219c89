/*
 * Turns a window definition's size, bounds and position, given as fractional logical pixels, into
 * whole pixels for GTK. The bounds are converted first, and the initial size is then clamped into
 * them. Next the placement is chosen. Last, when preventOverflow asks for it and the work area is
 * known, size and position are pulled inside that area.
 */
#include "shell/backend/gtk/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmo::shell::gtk {
namespace {

int whole_pixels(double logical) {
    constexpr double kLargest = std::numeric_limits<int>::max() / 2;
    // NaN and infinities become 0; other values are limited to half the int range before rounding,
    // so the conversion cannot overflow. For example, 800.6 becomes 801.
    if (!std::isfinite(logical)) return 0;
    return static_cast<int>(std::lround(std::clamp(logical, -kLargest, kLargest)));
}

std::optional<int> whole_pixels(const std::optional<double>& logical) {
    if (!logical) return std::nullopt;
    // Bounds below zero become 0.
    return std::max(0, whole_pixels(*logical));
}

int bounded(int value, const std::optional<int>& low, const std::optional<int>& high) {
    // The low bound is applied last, so it wins when the bounds cross: 500 with min 600 and max
    // 400 first becomes 400, then 600.
    if (high) value = std::min(value, *high);
    if (low) value = std::max(value, *low);
    return value;
}

// The free margin that preventOverflow asks for, or nothing when it is off.
std::optional<context::OverflowMargin> overflow_margin(const context::WindowDefinition& definition) {
    if (!definition.preventOverflow) return std::nullopt;
    if (const auto* on = std::get_if<bool>(&*definition.preventOverflow)) {
        if (!*on) return std::nullopt;
        // A plain true asks for a default-constructed margin.
        return context::OverflowMargin{};
    }
    return std::get<context::OverflowMargin>(*definition.preventOverflow);
}

// What is left of `extent` after `margin`, at least one pixel.
int usable(int extent, std::uint32_t margin) {
    // The margin is capped at the extent, and the result is kept at one pixel or more: 1080 less
    // 40 is 1040, while a margin of 2000 gives 1.
    const auto kept = std::min<std::int64_t>(margin, extent);
    return std::max(1, static_cast<int>(extent - kept));
}

void keep_within(WindowGeometry& geometry, const ScreenArea& area, const context::OverflowMargin& margin) {
    const int usable_width = usable(area.width, margin.width);
    const int usable_height = usable(area.height, margin.height);
    geometry.width = std::min(geometry.width, usable_width);
    geometry.height = std::min(geometry.height, usable_height);
    // Only explicitly positioned windows are moved; centred and default windows are only shrunk.
    if (geometry.placement == Placement::at_position) {
        // The upper end cannot fall below area.x, because the width was just cut to usable_width.
        // For an area at 0 with 1920 usable and an 800-wide window, x 1500 becomes 1120.
        geometry.x = std::clamp(geometry.x, area.x, area.x + usable_width - geometry.width);
        geometry.y = std::clamp(geometry.y, area.y, area.y + usable_height - geometry.height);
    }
}

}  // namespace

WindowGeometry window_geometry(const context::WindowDefinition& definition, const ScreenArea& work_area) {
    WindowGeometry geometry;
    geometry.min_width = whole_pixels(definition.minWidth);
    geometry.min_height = whole_pixels(definition.minHeight);
    geometry.max_width = whole_pixels(definition.maxWidth);
    geometry.max_height = whole_pixels(definition.maxHeight);
    // A missing, zero or negative size becomes 1 before the bounds apply.
    geometry.width = bounded(std::max(1, whole_pixels(definition.width)), geometry.min_width, geometry.max_width);
    geometry.height =
        bounded(std::max(1, whole_pixels(definition.height)), geometry.min_height, geometry.max_height);
    if (definition.x && definition.y) {
        geometry.placement = Placement::at_position;
        geometry.x = whole_pixels(*definition.x);
        geometry.y = whole_pixels(*definition.y);
    } else if (definition.center) {
        geometry.placement = Placement::centred;
    }
    // An empty work area (no monitor found) skips the overflow step.
    if (const auto margin = overflow_margin(definition); margin && work_area.width > 0 && work_area.height > 0) {
        keep_within(geometry, work_area, *margin);
    }
    return geometry;
}

}  // namespace velmo::shell::gtk
