/*
 * Tests read_bitmap_pixels against the scripted fake: it reads every row of a bitmap as 32-bit
 * top-down pixels through a device context it opens and releases itself, answering either the
 * bytes or a WindowsError. The fixture opens an icon and its bitmaps first, because the fake reads
 * only the colour and mask bitmaps its last icon_info handed out. Short copies become errors built
 * from the last error when that is nonzero and from a message otherwise, and hresult_from_win32 is
 * checked on its own.
 */
#include "context/icon/read_bitmap_pixels.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "platform/icon/windows_error.h"
#include "unit/icon/fake_icon_services.h"

namespace velmo::context {
namespace {

using platform::WindowsError;
using test::FakeIconServices;

// A fake whose icon information has been taken, so that its colour bitmap is
// open; 4 x 3 pixels.
struct OpenColourBitmap {
    FakeIconServices system;
    platform::IconInfo info;
    platform::IconHandle icon;

    OpenColourBitmap() {
        // 48 bytes numbered 0 to 47, so any reordering or truncation of the copy shows in the
        // comparison.
        system.colour_pixels.resize(4 * 3 * 4);
        for (std::size_t i = 0; i < system.colour_pixels.size(); ++i) {
            system.colour_pixels[i] = static_cast<std::uint8_t>(i);
        }
        icon = system.load_image(system.own_module(), 1, platform::ImageType::icon, 4, 3, 0);
        // The result is ignored: the fake's defaults make it succeed, and this is what opens the
        // colour bitmap.
        system.icon_info(icon, info);
    }
};

TEST(ReadBitmapPixels, AnswersEveryRowAndReleasesTheDeviceContext) {
    OpenColourBitmap fixture;
    const BitmapPixels pixels = read_bitmap_pixels(fixture.system, fixture.info.colour, 4, 3);

    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(pixels));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(pixels), fixture.system.colour_pixels);
    const platform::BitmapInfoHeader& header = fixture.system.headers_seen.at(0);
    // A 40-byte header with a negative height asks for rows top first, at 32 bits, uncompressed,
    // with the size and palette fields left zero.
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, 4);
    EXPECT_EQ(header.height, -3);
    EXPECT_EQ(header.planes, 1);
    EXPECT_EQ(header.bits_per_pixel, 32);
    EXPECT_EQ(header.compression, 0u);
    EXPECT_EQ(header.image_size, 0u);
    EXPECT_EQ(header.colours_used, 0u);
    // Only the device context was released; the icon and bitmaps stay with the caller.
    EXPECT_EQ(fixture.system.open_handle_count(), 3u);  // the icon and its two bitmaps
}

struct ShortCopyRow {
    int copied;
    std::uint32_t last_error;
    WindowsError expected;
};

// Lets gtest print a row by its inputs in failure messages.
void PrintTo(const ShortCopyRow& row, std::ostream* os) { *os << row.copied << " lines, last error " << row.last_error; }

class ReadBitmapPixelsShort : public testing::TestWithParam<ShortCopyRow> {};

// Any copy count other than the 3 lines asked, zero and more than asked included, must be a
// failure.
TEST_P(ReadBitmapPixelsShort, MakesTheErrorFromTheLastErrorOrTheMessage) {
    OpenColourBitmap fixture;
    fixture.system.colour_lines_copied = GetParam().copied;
    fixture.system.short_copy_error = GetParam().last_error;

    const BitmapPixels pixels = read_bitmap_pixels(fixture.system, fixture.info.colour, 4, 3);

    ASSERT_TRUE(std::holds_alternative<WindowsError>(pixels));
    EXPECT_EQ(std::get<WindowsError>(pixels), GetParam().expected);
    EXPECT_EQ(fixture.system.release_calls(), std::vector<std::string>{"delete_dc"});
    EXPECT_EQ(fixture.system.open_handle_count(), 3u);
}

// With last error 0 the code is one fixed failure code plus a message counting lines copied
// against the 3 asked; otherwise the last error is mapped with no message, e.g. 1400 is 0x578 and
// gives 0x80070578.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadBitmapPixelsShort,
    testing::Values(
        ShortCopyRow{2, 0, {static_cast<std::int32_t>(0x80004005u), "GetDIBits copied 2 of 3 scan lines"}},
        ShortCopyRow{0, 0, {static_cast<std::int32_t>(0x80004005u), "GetDIBits copied 0 of 3 scan lines"}},
        ShortCopyRow{4, 0, {static_cast<std::int32_t>(0x80004005u), "GetDIBits copied 4 of 3 scan lines"}},
        ShortCopyRow{1, 5, {static_cast<std::int32_t>(0x80070005u), std::nullopt}},
        ShortCopyRow{0, 1400, {static_cast<std::int32_t>(0x80070578u), std::nullopt}}));

TEST(ReadBitmapPixels, FailsOnAnUnknownBitmapWithTheLastError) {
    OpenColourBitmap fixture;
    const BitmapPixels pixels = read_bitmap_pixels(fixture.system, platform::BitmapHandle{}, 4, 3);

    ASSERT_TRUE(std::holds_alternative<WindowsError>(pixels));
    // The fake sets last error 6 for a bitmap it does not know, which maps to 0x80070006.
    EXPECT_EQ(std::get<WindowsError>(pixels).code, static_cast<std::int32_t>(0x80070006u));
}

// 0 stays 0, 50 (0x32) becomes 0x80070032, a value already of that form passes unchanged, and
// 0x12345 keeps only its low 16 bits under the 0x8007 prefix.
TEST(HresultFromWin32, MapsCodesAsTheSystemDoes) {
    EXPECT_EQ(platform::hresult_from_win32(0), 0);
    EXPECT_EQ(platform::hresult_from_win32(50), static_cast<std::int32_t>(0x80070032u));
    EXPECT_EQ(platform::hresult_from_win32(0x8007000Eu), static_cast<std::int32_t>(0x8007000Eu));
    EXPECT_EQ(platform::hresult_from_win32(0x12345u), static_cast<std::int32_t>(0x80072345u));
}

}  // namespace
}  // namespace velmo::context
