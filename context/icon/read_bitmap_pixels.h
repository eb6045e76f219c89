#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/icon/handles.h"
#include "platform/icon/icon_services.h"
#include "platform/icon/windows_error.h"

namespace velmo::context {

// The pixels of a bitmap as width x height 32-bit pixels (blue, green, red,
// alpha), rows top first; or the error when not every scan line was copied.
using BitmapPixels = std::variant<std::vector<std::uint8_t>, platform::WindowsError>;

BitmapPixels read_bitmap_pixels(platform::IconServices& system, platform::BitmapHandle bitmap,
                                std::uint32_t width, std::uint32_t height);

}  // namespace velmo::context
