/*
 * Tests load_default_window_icon against FakeIconServices, a fake of the system calls that records
 * each call, counts open handles and counts bad releases. One test fixes the exact order of calls
 * on success. A size table checks that the icon's size comes from the system metrics, with 32 for
 * any side that is not positive. Two pixel tests check the colour and alpha conversion. A failure
 * table checks that each failing step leaves no icon, prints nothing, and releases exactly the
 * handles it got, in order.
 */
#include "context/icon/default_window_icon.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "unit/icon/fake_icon_services.h"

namespace velmo::context {
namespace {

using test::FakeIconServices;
using Handed = FakeIconServices::Handed;
using Bytes = std::vector<std::uint8_t>;

// Pixels of a 2 x 1 icon, so that byte positions are easy to follow.
FakeIconServices two_pixel_icon(Bytes colour, Bytes mask) {
    // Metrics of 2 by 1 make the loader ask for that size, so each vector holds two pixels of four
    // bytes.
    FakeIconServices system;
    system.metric_width = 2;
    system.metric_height = 1;
    system.colour_pixels = std::move(colour);
    system.mask_pixels = std::move(mask);
    return system;
}

// Default metrics lead to a 32 by 32 request, as the success test shows; the colour alpha of 0x80
// is non-zero, so the mask is never read.
FakeIconServices opaque_icon_32() {
    FakeIconServices system;
    system.colour_pixels = Bytes(32 * 32 * 4, 0x80);
    system.mask_pixels = Bytes(32 * 32 * 4, 0x00);
    return system;
}

struct FailureRow {
    std::string name;
    std::function<void(FakeIconServices&)> arrange;
    // The release calls expected for the row, in the order they must happen.
    std::vector<std::string> releases;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class DefaultWindowIconFailure : public testing::TestWithParam<FailureRow> {};

TEST_P(DefaultWindowIconFailure, LeavesIconAbsentSilentlyAndReleasesEveryHandle) {
    FakeIconServices system = opaque_icon_32();
    GetParam().arrange(system);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<AppIcon> icon = load_default_window_icon(system);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(icon.has_value());
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    // Whatever step failed, no handle may stay open and the fake must count no bad release.
    EXPECT_EQ(system.open_handle_count(), 0u);
    EXPECT_EQ(system.bad_releases, 0);
    EXPECT_EQ(system.release_calls(), GetParam().releases);
}

// Every handle open when the colour read falls short: the device context, both bitmaps and the
// icon.
const std::vector<std::string> kBitmapsAndIcon = {
    "delete_dc", "delete_bitmap(colour)", "delete_bitmap(mask)", "destroy_icon"};

INSTANTIATE_TEST_SUITE_P(
    EveryRow, DefaultWindowIconFailure,
    testing::Values(
        FailureRow{"NoModuleHandle", [](FakeIconServices& s) { s.has_module = false; }, {}},
        FailureRow{"LoadGivesNull", [](FakeIconServices& s) { s.loaded_icon = Handed::null; }, {}},
        FailureRow{"LoadGivesInvalidHandle",
                   [](FakeIconServices& s) { s.loaded_icon = Handed::invalid; }, {}},
        FailureRow{"IconInfoFails", [](FakeIconServices& s) { s.icon_info_fails = true; },
                   {"destroy_icon"}},
        FailureRow{"NoColourBitmapWithMask",
                   [](FakeIconServices& s) { s.colour_bitmap = Handed::null; },
                   {"delete_bitmap(mask)", "destroy_icon"}},
        FailureRow{"InvalidColourBitmapWithoutMask",
                   [](FakeIconServices& s) {
                       // Invalid handles are not released, so only the icon is destroyed; with a
                       // null colour bitmap and a valid mask, the row above still deletes the
                       // mask.
                       s.colour_bitmap = Handed::invalid;
                       s.mask_bitmap = Handed::invalid;
                   },
                   {"destroy_icon"}},
        FailureRow{"ColourCopiedShortLastErrorZero",
                   [](FakeIconServices& s) {
                       // One line short of 32 already fails, even with a last error of 0.
                       s.colour_lines_copied = 31;
                       s.short_copy_error = 0;
                   },
                   kBitmapsAndIcon},
        FailureRow{"ColourCopiedShortLastErrorSet",
                   [](FakeIconServices& s) {
                       // Zero lines copied fails as well, here with a last error set.
                       s.colour_lines_copied = 0;
                       s.short_copy_error = 5;
                   },
                   kBitmapsAndIcon},
        FailureRow{"ColourCopiedShortWithoutMask",
                   [](FakeIconServices& s) {
                       s.mask_bitmap = Handed::null;
                       // With no mask bitmap there is no mask to delete, so only the colour bitmap
                       // follows the device context.
                       s.colour_lines_copied = 12;
                   },
                   {"delete_dc", "delete_bitmap(colour)", "destroy_icon"}},
        FailureRow{"MaskPixelsNotRead",
                   [](FakeIconServices& s) {
                       // All-zero colour bytes make every alpha zero, which sends the loader on to
                       // the mask. A second device context is then made and released, hence two
                       // delete_dc.
                       s.colour_pixels.assign(s.colour_pixels.size(), 0x00);
                       s.mask_lines_copied = 7;
                   },
                   {"delete_dc", "delete_dc", "delete_bitmap(colour)", "delete_bitmap(mask)",
                    "destroy_icon"}},
        FailureRow{"MaskHandleMissingWhenAlphaIsZero",
                   [](FakeIconServices& s) {
                       // Every alpha is zero but there is no mask to read, so the load fails after
                       // releasing both device contexts.
                       s.colour_pixels.assign(s.colour_pixels.size(), 0x00);
                       s.mask_bitmap = Handed::null;
                   },
                   {"delete_dc", "delete_dc", "delete_bitmap(colour)", "destroy_icon"}}),
    [](const testing::TestParamInfo<FailureRow>& row) { return row.param.name; });

TEST(DefaultWindowIcon, SucceedsThroughEveryStepInOrder) {
    FakeIconServices system = opaque_icon_32();
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    // Metrics, module, load, icon info, one device context and one colour read of 32 lines, then
    // every release; no mask read, since the colour alpha is non-zero.
    const std::vector<std::string> expected = {
        "system_metric(11)",
        "system_metric(12)",
        "own_module",
        "load_image(4194304, 32512, type 1, 32x32, flags 0)",
        "icon_info",
        "create_compatible_dc(screen)",
        "read_bitmap_bits(colour, from 0, 32 lines, usage 0)",
        "delete_dc",
        "delete_bitmap(colour)",
        "delete_bitmap(mask)",
        "destroy_icon",
    };
    EXPECT_EQ(system.calls, expected);
    EXPECT_EQ(system.open_handle_count(), 0u);
    EXPECT_EQ(system.bad_releases, 0);
}

struct SizeRow {
    int metric_width;
    int metric_height;
    std::uint32_t width;
    std::uint32_t height;
};

void PrintTo(const SizeRow& row, std::ostream* os) { *os << row.metric_width << "," << row.metric_height; }

class DefaultWindowIconSize : public testing::TestWithParam<SizeRow> {};

TEST_P(DefaultWindowIconSize, ComesFromTheSystemMetricsWithThirtyTwoForNoAnswer) {
    const SizeRow row = GetParam();
    FakeIconServices system;
    system.metric_width = row.metric_width;
    system.metric_height = row.metric_height;
    // Bytes of 0xFF give a non-zero alpha, so only the colour bitmap is read; the buffer is sized
    // for the expected icon.
    system.colour_pixels = Bytes(std::size_t{row.width} * row.height * 4, 0xFF);

    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, row.width);
    EXPECT_EQ(icon->height, row.height);
    EXPECT_EQ(icon->rgba.size(), std::size_t{row.width} * row.height * 4);
    // The fourth call, after the two metric calls and own_module, is the load, and it must ask for
    // the resolved size.
    EXPECT_EQ(system.calls.at(3), "load_image(4194304, 32512, type 1, " + std::to_string(row.width) +
                                      "x" + std::to_string(row.height) + ", flags 0)");
    const platform::BitmapInfoHeader& header = system.headers_seen.at(0);
    EXPECT_EQ(header.width, static_cast<std::int32_t>(row.width));
    // The header carries the width as is and the height negated, which in a bitmap info header
    // asks for rows top first.
    EXPECT_EQ(header.height, -static_cast<std::int32_t>(row.height));
}

INSTANTIATE_TEST_SUITE_P(Metrics, DefaultWindowIconSize,
                         testing::Values(SizeRow{32, 32, 32, 32}, SizeRow{0, 0, 32, 32},
                                         SizeRow{-4, -1, 32, 32}, SizeRow{48, 16, 48, 16},
                                         SizeRow{0, 64, 32, 64}, SizeRow{20, -7, 20, 32}));

TEST(DefaultWindowIcon, KeepsRealAlphaWithoutReadingTheMask) {
    // Blue-green-red-alpha in, red-green-blue-alpha out.
    FakeIconServices system = two_pixel_icon({0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x01},
                                             {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00});
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    // Alphas 0x00 and 0x01 pass through unchanged: one non-zero alpha is enough to keep the colour
    // bitmap's alpha for every pixel.
    EXPECT_EQ(icon->rgba, (Bytes{0x30, 0x20, 0x10, 0x00, 0x60, 0x50, 0x40, 0x01}));
    for (const std::string& call : system.calls) {
        // No recorded call may begin with a read of the mask.
        EXPECT_NE(call.rfind("read_bitmap_bits(mask", 0), 0u) << call;
    }
}

TEST(DefaultWindowIcon, TakesAlphaFromTheMaskWhenEveryAlphaIsZero) {
    // A black mask pixel (first byte 0) is opaque, anything else transparent.
    FakeIconServices system = two_pixel_icon({0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x00},
                                             {0x00, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00});
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    // Mask first bytes 0x00 and 0x01 give alphas 0xFF and 0x00.
    EXPECT_EQ(icon->rgba, (Bytes{0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0x00}));
    // The mask read asks for the single line of this 2 by 1 icon.
    EXPECT_EQ(system.calls.at(9), "read_bitmap_bits(mask, from 0, 1 lines, usage 0)");
    EXPECT_EQ(system.open_handle_count(), 0u);
}

}  // namespace
}  // namespace velmo::context
