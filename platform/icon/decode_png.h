#pragma once

#include <optional>
#include <string_view>

#include "platform/icon/bgra_image.h"

namespace velmo::platform {

// Decodes a PNG image of any colour type into 8-bit BGRA; nothing when the
// bytes are not a PNG image that libpng can read.
std::optional<BgraImage> decode_png_bgra(std::string_view png);

}  // namespace velmo::platform
