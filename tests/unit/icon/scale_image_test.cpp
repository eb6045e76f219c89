/*
 * Checks scale_image on BGRA images: exact copying at the same size, alpha-weighted averaging when
 * shrinking, solid colours staying solid when shrinking or growing, and an empty source. Results
 * are compared as whole images or as raw pixel byte vectors.
 */
#include "platform/icon/scale_image.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a width by height image by appending the given pixel bytes once per pixel, so a four-byte
// pixel gives 4 * width * height bytes.
BgraImage solid(std::uint32_t width, std::uint32_t height, Bytes pixel) {
    BgraImage image{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
    }
    return image;
}

TEST(ScaleImage, SameSizeIsAnExactCopy) {
    const BgraImage source{2, 1, {1, 2, 3, 4, 250, 0, 7, 0}};
    EXPECT_EQ(scale_image(source, 2, 1), source);
}

TEST(ScaleImage, DownscalingAveragesWithColoursWeightedByAlpha) {
    // One opaque pixel among three transparent black ones.
    const BgraImage source{2, 2, {200, 100, 50, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    // Alpha averages to 255 / 4 = 63.75, which rounds to 64. The colour comes only from the opaque
    // pixel, because the transparent ones carry no weight.
    EXPECT_EQ(scale_image(source, 1, 1).pixels, (Bytes{200, 100, 50, 64}));
}

TEST(ScaleImage, DownscalingAveragesOpaqueColours) {
    const BgraImage source{2, 1, {0, 0, 0, 255, 255, 101, 10, 255}};
    // Plain averages rounded half up: (0 + 255) / 2 = 127.5 gives 128, 101 / 2 = 50.5 gives 51,
    // and 10 / 2 gives 5.
    EXPECT_EQ(scale_image(source, 1, 1).pixels, (Bytes{128, 51, 5, 255}));
}

struct SolidRow {
    std::uint32_t from;
    std::uint32_t to;
};

void PrintTo(const SolidRow& row, std::ostream* os) { *os << row.from << " to " << row.to; }

class ScaleSolid : public testing::TestWithParam<SolidRow> {};

TEST_P(ScaleSolid, KeepsASolidImageSolidAtTheNewSize) {
    const Bytes pixel = {12, 34, 56, 78};
    const BgraImage scaled = scale_image(solid(GetParam().from, GetParam().from, pixel),
                                         GetParam().to, GetParam().to);
    EXPECT_EQ(scaled, solid(GetParam().to, GetParam().to, pixel));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaleSolid,
                         testing::Values(SolidRow{48, 40}, SolidRow{256, 33}, SolidRow{16, 24},
                                         SolidRow{3, 7}, SolidRow{7, 3}, SolidRow{1, 5}));

TEST(ScaleImage, EmptySourceGivesTransparentPixels) {
    // A 2x1 result made from an empty image is 8 zero bytes.
    EXPECT_EQ(scale_image(BgraImage{}, 2, 1).pixels, Bytes(8, 0));
}

}  // namespace
}  // namespace velmo::platform
