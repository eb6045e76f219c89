/*
 * Tests decode_png_bgra, which turns PNG bytes into an 8-bit blue-green-red-alpha image. Each
 * table row is encoded by libpng's own writer through write_png and encode, then decoded and
 * compared byte for byte with its expected BGRA. The rows cover 8- and 16-bit colour, grey, 1-bit
 * grey, a palette with transparency and interlacing. A second test checks against the test
 * helpers' reference RGBA decode with red and blue exchanged. A table of broken inputs must give
 * no image and print nothing to standard error.
 */
#include "platform/icon/decode_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <ostream>
#include <string>
#include <vector>

#include "unit/icon/png_images.h"

namespace velmo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One image as libpng's writer stores it: samples in the file's own layout.
struct Encoding {
    std::string name;
    int colour_type;
    int bit_depth;
    int interlace;
    std::uint32_t width;
    std::uint32_t height;
    Bytes samples;          // rows top first, packed as the colour type and depth say
    Bytes palette;          // red, green, blue per entry (palette images)
    Bytes palette_alpha;    // alpha per entry (palette images with transparency)
    // What the decoder must give: four bytes a pixel, blue first, rows top first.
    Bytes expected_bgra;
};

void PrintTo(const Encoding& row, std::ostream* os) { *os << row.name; }

// libpng's write callback; the io pointer is the output string registered in write_png.
void append_to(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Writing into a string leaves nothing to flush.
void no_flush(png_structp) {}

// Writes the image with libpng's own writer; its locals are plain, since a
// libpng error jumps back here.
bool write_png(png_structp png, png_infop info, const Encoding& image, std::string& out) {
    // A non-zero return means libpng jumped back after an error; out may then hold part of a file,
    // which encode discards.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &out, append_to, no_flush);
    png_set_IHDR(png, info, image.width, image.height, image.bit_depth, image.colour_type,
                 image.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty()) {
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image.palette.data()),
                     static_cast<int>(image.palette.size() / 3));
    }
    if (!image.palette_alpha.empty()) {
        // tRNS gives one alpha per palette entry in order, so the first entry here is opaque and
        // the second fully transparent.
        png_set_tRNS(png, info, image.palette_alpha.data(), static_cast<int>(image.palette_alpha.size()), nullptr);
    }
    png_write_info(png, info);
    // For Adam7 this returns 7, and each pass is fed every full row again while libpng picks that
    // pass's pixels; without interlacing it returns 1.
    const int passes = png_set_interlace_handling(png);
    // Every row has the same length, so the samples divide evenly by height; Rgb8 gives 12 / 2 = 6
    // bytes a row.
    const std::size_t row_bytes = image.samples.size() / image.height;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t row = 0; row < image.height; ++row) {
            png_write_row(png, image.samples.data() + row * row_bytes);
        }
    }
    png_write_end(png, nullptr);
    return true;
}

std::string encode(const Encoding& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    const bool written = write_png(png, info, image, out);
    // Freed whether or not writing succeeded; an empty result then fails the test's ASSERT.
    png_destroy_write_struct(&png, &info);
    return written ? out : std::string{};
}

// Four pixels in a 2 x 2 image, in each storage the decoder must read. The
// BGRA that comes out is the same colours whatever the storage.
const Bytes kFourColoursBgra = {0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0xFF,
                                0x90, 0x80, 0x70, 0xFF, 0xC0, 0xB0, 0xA0, 0xFF};

class DecodePng : public testing::TestWithParam<Encoding> {};

TEST_P(DecodePng, GivesEightBitBgraWhateverTheStorage) {
    const Encoding& image = GetParam();
    const std::string png = encode(image);
    ASSERT_FALSE(png.empty());

    const std::optional<BgraImage> decoded = decode_png_bgra(png);

    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, image.width);
    EXPECT_EQ(decoded->height, image.height);
    EXPECT_EQ(decoded->pixels, image.expected_bgra);
}

// Rgba16 repeats each sample's byte, so taking the high byte or scaling down both give 0x12, 0x34,
// 0x56, 0x80. Gray1 packs 0 then 1 into the top bits of 0x40, giving black then white. The palette
// row's indices 1 and 0 pick the transparent second entry, then the opaque first.
INSTANTIATE_TEST_SUITE_P(
    Storages, DecodePng,
    testing::Values(
        Encoding{"Rgba8", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE, 2, 2,
                 {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF, 0x70, 0x80, 0x90, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF},
                 {}, {}, kFourColoursBgra},
        Encoding{"Rgb8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 2, 2,
                 {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0}, {}, {}, kFourColoursBgra},
        Encoding{"Rgba16", PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE, 1, 1,
                 {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0x80, 0x80}, {}, {}, {0x56, 0x34, 0x12, 0x80}},
        Encoding{"Gray8", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 2, 1, {0x00, 0x7F}, {}, {},
                 {0x00, 0x00, 0x00, 0xFF, 0x7F, 0x7F, 0x7F, 0xFF}},
        Encoding{"GrayAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 1, 1, {0x44, 0x22}, {}, {},
                 {0x44, 0x44, 0x44, 0x22}},
        Encoding{"Gray1", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, 2, 1, {0x40}, {}, {},
                 {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        Encoding{"PaletteWithTransparency", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 2, 1, {1, 0},
                 {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, {0xFF, 0x00},
                 {0x60, 0x50, 0x40, 0x00, 0x30, 0x20, 0x10, 0xFF}},
        Encoding{"InterlacedRgba8", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, 2, 2,
                 {0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF, 0x70, 0x80, 0x90, 0xFF, 0xA0, 0xB0, 0xC0, 0xFF},
                 {}, {}, kFourColoursBgra}),
    [](const testing::TestParamInfo<Encoding>& row) { return row.param.name; });

TEST(DecodePng, IsTheProgramsOwnReferenceDecodeWithRedAndBlueExchanged) {
    std::vector<std::uint8_t> rgba(8 * 8 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Byte i is i * 7 cut to 8 bits, so neighbouring channels differ and a wrong exchange
        // shows.
        rgba[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::string png = test::rgba_png(8, 8, rgba);

    const std::optional<BgraImage> decoded = decode_png_bgra(png);

    ASSERT_TRUE(decoded.has_value());
    Bytes expected = test::decode_png_rgba(png);
    // Exchanging bytes 0 and 2 of each pixel turns the reference RGBA into BGRA.
    for (std::size_t i = 0; i + 3 < expected.size(); i += 4) {
        std::swap(expected[i], expected[i + 2]);
    }
    EXPECT_EQ(decoded->pixels, expected);
}

struct BadInput {
    std::string name;
    std::string bytes;
};

void PrintTo(const BadInput& row, std::ostream* os) { *os << row.name; }

// A 4 by 4 image of one colour, built by the test helpers.
std::string solid() { return test::solid_png(4, 4, 1, 2, 3, 4); }

std::string with_byte_flipped(std::string png, std::size_t at) {
    // Flipping the lowest bit changes the byte while keeping the length.
    png[at] = static_cast<char>(png[at] ^ 0x01);
    return png;
}

// The last IDAT byte sits just before that chunk's CRC and the 12-byte IEND.
std::size_t last_image_data_byte(const std::string& png) { return png.size() - 12 - 4 - 1; }

class DecodePngRefuses : public testing::TestWithParam<BadInput> {};

TEST_P(DecodePngRefuses, GivesNothingAndWritesNothing) {
    // Standard error is captured so the check below catches any warning or error printed while
    // decoding.
    testing::internal::CaptureStderr();
    const std::optional<BgraImage> decoded = decode_png_bgra(GetParam().bytes);

    EXPECT_FALSE(decoded.has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DecodePngRefuses,
    testing::Values(BadInput{"Empty", ""}, BadInput{"NotAPng", "not a png"},
                    BadInput{"SignatureOnly", solid().substr(0, 8)},
                    BadInput{"CutInTheImageData", solid().substr(0, solid().size() - 20)},
                    BadInput{"ImageDataCorrupted", with_byte_flipped(solid(), last_image_data_byte(solid()))}),
    [](const testing::TestParamInfo<BadInput>& row) { return row.param.name; });

}  // namespace
}  // namespace velmo::platform
