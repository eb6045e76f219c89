/*
 * Resamples BGRA images by area averaging. Per-axis tap lists give the source columns and rows
 * each target pixel covers and by how much, and each target pixel sums their products.
 */
#include "platform/icon/scale_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velmo::platform {
namespace {

struct Tap {
    std::uint32_t index = 0;
    double weight = 0.0;
};

// For each target position along one axis, the source positions it covers and
// how much of each.
std::vector<std::vector<Tap>> axis_taps(std::uint32_t source_size, std::uint32_t target_size) {
    std::vector<std::vector<Tap>> taps(target_size);
    const double step = static_cast<double>(source_size) / target_size;
    for (std::uint32_t t = 0; t < target_size; ++t) {
        // With 3 source pixels mapped onto 2, step is 1.5. Target 0 spans 0 to 1.5 and takes
        // source 0 at weight 1 and source 1 at 0.5. Target 1 takes source 1 at 0.5 and source 2 at
        // 1.
        const double begin = t * step;
        const double end = (t + 1) * step;
        for (auto s = static_cast<std::uint32_t>(begin); s < source_size && s < end; ++s) {
            const double weight = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            if (weight > 0.0) {
                taps[t].push_back({s, weight});
            }
        }
    }
    return taps;
}

std::uint8_t to_byte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

BgraImage scale_image(BgraImage source, std::uint32_t width, std::uint32_t height) {
    if (source.width == width && source.height == height) {
        return source;
    }
    BgraImage target{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
    if (source.width == 0 || source.height == 0) {
        return target;
    }
    const auto columns = axis_taps(source.width, width);
    const auto rows = axis_taps(source.height, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            double total_weight = 0.0;
            double alpha = 0.0;
            double colour[3] = {0.0, 0.0, 0.0};
            for (const Tap& row : rows[y]) {
                for (const Tap& column : columns[x]) {
                    const double weight = row.weight * column.weight;
                    const std::uint8_t* pixel =
                        &source.pixels[(std::size_t{row.index} * source.width + column.index) * 4];
                    // Colours are summed premultiplied by alpha and later divided by the alpha
                    // sum, so a fully transparent neighbour adds nothing to the colour.
                    const double weighted_alpha = weight * pixel[3];
                    total_weight += weight;
                    alpha += weighted_alpha;
                    for (int c = 0; c < 3; ++c) {
                        colour[c] += weighted_alpha * pixel[c];
                    }
                }
            }
            std::uint8_t* out = &target.pixels[(std::size_t{y} * width + x) * 4];
            // Where every covered pixel is transparent, the colour stays 0 from the zeroed target.
            if (alpha > 0.0) {
                for (int c = 0; c < 3; ++c) {
                    out[c] = to_byte(colour[c] / alpha);
                }
            }
            // Alpha is the plain area mean: half an opaque pixel and half a clear one give 127.5,
            // which rounds to 128.
            out[3] = to_byte(alpha / total_weight);
        }
    }
    return target;
}

}  // namespace velmo::platform
