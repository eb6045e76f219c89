#pragma once

#include <cstdint>
#include <vector>

namespace velmo::platform {

// 32-bit pixels in the order blue, green, red, alpha (straight, not
// premultiplied), rows top first with no gap: pixels.size() == width*height*4.
struct BgraImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;

    friend bool operator==(const BgraImage&, const BgraImage&) = default;
};

}  // namespace velmo::platform
