#pragma once

#include <cstdint>
#include <vector>

namespace velmo::context {

// A decoded icon: four bytes a pixel (red, green, blue, alpha), rows top first,
// no gap between rows; rgba.size() == width * height * 4.
struct AppIcon {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const AppIcon&, const AppIcon&) = default;
};

}  // namespace velmo::context
