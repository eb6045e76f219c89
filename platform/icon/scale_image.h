#pragma once

#include <cstdint>

#include "platform/icon/bgra_image.h"

namespace velmo::platform {

// Resamples the image to width x height by area averaging: each target pixel
// is the mean of the source area it covers, colours weighted by their alpha so
// that transparent pixels do not darken the edges. At the same size the source
// comes back unchanged, without a copy. Both target sides must be at least 1;
// an empty source gives a transparent image.
BgraImage scale_image(BgraImage source, std::uint32_t width, std::uint32_t height);

}  // namespace velmo::platform
