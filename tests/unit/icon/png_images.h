#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::test {

// RGBA pixels (rows top first), encoded as an 8-bit RGBA PNG with libpng.
std::string rgba_png(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba);

// An image of one colour, encoded as an 8-bit RGBA PNG with libpng.
std::string solid_png(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                      std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

// Decodes a PNG into 8-bit RGBA with libpng directly (an empty result when it
// cannot); the reference the icon layer's output is compared with.
std::vector<std::uint8_t> decode_png_rgba(std::string_view png);

}  // namespace velmo::test
