/*
 * Tests ResourceIconServices, which answers the icon services calls from module resources held in
 * memory. SolidColourModule builds a group of four solid-colour PNG entries whose colour shows
 * which entry was drawn, and draw drives the loader's sequence: load the group, take its icon
 * information, open a device context, read the colour and mask bitmaps as 32-bit top-down rows,
 * then release all four handles. Further tests cover the configured size metric, each parameter a
 * load or a read rejects with its last error, partial reads, and how handles of each kind are
 * tracked and released.
 */
#include "platform/icon/resource_icon_services.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string>
#include <vector>

#include "platform/icon/last_error.h"
#include "platform/icon/win32_error_codes.h"
#include "unit/icon/png_images.h"

namespace velmo::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Any group id works here; the UnknownGroup row below asks for a different one.
constexpr std::uint16_t kGroup = 7;

// A module whose group holds four entries of one solid colour each, so that
// the colour of a drawn icon tells which entry was chosen. The 24-pixel entry
// is half transparent: its left half has alpha 0.
struct SolidColourModule {
    std::array<std::string, 4> pngs;
    std::array<IconImageResource, 4> images;
    std::array<IconGroupEntry, 4> entries;
    std::array<IconGroupResource, 1> groups;
    ModuleResources module;

    SolidColourModule() {
        pngs = {test::solid_png(16, 16, 0xFF, 0x00, 0x00, 0xFF),
                test::solid_png(48, 48, 0x00, 0xFF, 0x00, 0xFF),
                test::solid_png(256, 256, 0x00, 0x00, 0xFF, 0xFF), half_transparent_24()};
        // Raw sides in the order of pngs: 0 is the byte for the 256-pixel image, and the 24-pixel
        // entry comes last, after larger ones.
        const std::array<std::uint8_t, 4> sides = {16, 48, 0, 24};
        for (std::uint16_t i = 0; i < 4; ++i) {
            // Image ids 1 to 4 pair each PNG with the entry of the same index.
            images[i] = {static_cast<std::uint16_t>(i + 1), 1033, pngs[i]};
            entries[i] = {.width = sides[i], .height = sides[i], .planes = 1, .bits_per_pixel = 32,
                          .bytes_in_resource = static_cast<std::uint32_t>(pngs[i].size()),
                          .icon_id = static_cast<std::uint16_t>(i + 1)};
        }
        groups = {{{kGroup, 1033, entries}}};
        // Version and manifest are left empty; only icons are served.
        module = ModuleResources{.icon_groups = groups, .icon_images = images, .version = {}, .manifest = {}};
    }

    // Clears byte 3 of each RGBA pixel in columns 0 to 11, e.g. pixel 0 of row 1 at (1 * 24 + 0) *
    // 4 + 3 = 99, then re-encodes; the colour 0x10, 0x20, 0x30 stays underneath.
    static std::string half_transparent_24() {
        // Start from an opaque image and clear the alpha of the left half.
        std::string png = test::solid_png(24, 24, 0x10, 0x20, 0x30, 0xFF);
        Bytes rgba = test::decode_png_rgba(png);
        for (std::size_t y = 0; y < 24; ++y) {
            for (std::size_t x = 0; x < 12; ++x) {
                rgba[(y * 24 + x) * 4 + 3] = 0;
            }
        }
        return test::rgba_png(24, 24, rgba);
    }
};

// The header the services accept: 40 bytes, negated height for rows top first, 32 bits, no
// compression; the failure rows below change one field each.
BitmapInfoHeader top_down_header(std::int32_t width, std::int32_t height) {
    return BitmapInfoHeader{.size = 40, .width = width, .height = -height, .planes = 1,
                            .bits_per_pixel = 32, .compression = 0};
}

// Draws the group at width x height and reads the colour and mask bitmaps back
// as 32-bit pixels; releases everything it opened.
struct DrawnIcon {
    Bytes colour;
    Bytes mask;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void, so a failed step lets the remaining calls still run.
DrawnIcon draw(ResourceIconServices& system, int width, int height) {
    const IconHandle icon = system.load_image(system.own_module(), kGroup, ImageType::icon, width, height, 0);
    EXPECT_TRUE(icon.is_valid());
    IconInfo info;
    EXPECT_TRUE(system.icon_info(icon, info));
    const DeviceContextHandle dc = system.create_compatible_dc({});
    // Computed in size_t so width * height * 4 is not done in int.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    DrawnIcon drawn{Bytes(size), Bytes(size)};
    // One header serves both reads, since the colour and mask buffers have the same size.
    BitmapInfoHeader header = top_down_header(width, height);
    const auto lines = static_cast<std::uint32_t>(height);
    EXPECT_EQ(system.read_bitmap_bits(dc, info.colour, 0, lines, drawn.colour, header, 0), height);
    EXPECT_EQ(system.read_bitmap_bits(dc, info.mask, 0, lines, drawn.mask, header, 0), height);
    // Each release must succeed exactly once; callers then check that nothing stays open.
    EXPECT_TRUE(system.delete_dc(dc));
    EXPECT_TRUE(system.delete_bitmap(info.colour));
    EXPECT_TRUE(system.delete_bitmap(info.mask));
    EXPECT_TRUE(system.destroy_icon(icon));
    return drawn;
}

// Concatenates count copies of one pixel.
Bytes repeat(Bytes pixel, std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) {
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

struct EntryRow {
    int side;
    Bytes bgra;  // the colour of the entry that must be chosen
};

// Names a row by its side in gtest output.
void PrintTo(const EntryRow& row, std::ostream* os) { *os << row.side; }

class ResourceIconServicesDraw : public testing::TestWithParam<EntryRow> {};

TEST_P(ResourceIconServicesDraw, DrawsTheChosenEntryAtTheSizeAsked) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const int side = GetParam().side;
    // At most 300 * 300, well within int.
    const auto pixel_count = static_cast<std::size_t>(side * side);

    const DrawnIcon drawn = draw(system, side, side);

    EXPECT_EQ(drawn.colour, repeat(GetParam().bgra, pixel_count));
    EXPECT_EQ(drawn.mask, repeat({0, 0, 0, 0}, pixel_count));  // opaque everywhere
    EXPECT_EQ(system.open_handle_count(), 0u);
}

// Colours are BGRA, so the red 16-pixel PNG reads as 00 00 FF FF. Sides up to 16, 10 included,
// draw the 16-pixel entry, 40 and 48 the 48-pixel one, and 64 or 300 the 256-pixel one scaled down
// or up; none of these sides picks the half-transparent 24-pixel entry.
INSTANTIATE_TEST_SUITE_P(Sizes, ResourceIconServicesDraw,
                         testing::Values(EntryRow{16, {0x00, 0x00, 0xFF, 0xFF}},
                                         EntryRow{10, {0x00, 0x00, 0xFF, 0xFF}},
                                         EntryRow{40, {0x00, 0xFF, 0x00, 0xFF}},
                                         EntryRow{48, {0x00, 0xFF, 0x00, 0xFF}},
                                         EntryRow{64, {0xFF, 0x00, 0x00, 0xFF}},
                                         EntryRow{300, {0xFF, 0x00, 0x00, 0xFF}}));

TEST(ResourceIconServices, MaskIsWhiteWhereTheIconIsTransparent) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const DrawnIcon drawn = draw(system, 24, 24);

    for (std::size_t y = 0; y < 24; ++y) {
        for (std::size_t x = 0; x < 24; ++x) {
            const std::size_t at = (y * 24 + x) * 4;
            const Bytes mask(drawn.mask.begin() + static_cast<std::ptrdiff_t>(at),
                             drawn.mask.begin() + static_cast<std::ptrdiff_t>(at + 4));
            // Drawing at 24 picks the 24-pixel entry: its left 12 columns must give a mask of FF
            // FF FF 00 and a colour alpha of 0, the right half a zero mask and full alpha; a
            // failure prints the pixel as x,y.
            EXPECT_EQ(mask, x < 12 ? (Bytes{0xFF, 0xFF, 0xFF, 0}) : (Bytes{0, 0, 0, 0}))
                << x << "," << y;
            EXPECT_EQ(drawn.colour[at + 3], x < 12 ? 0 : 0xFF);
        }
    }
}

TEST(ResourceIconServices, AnswersTheConfiguredIconSize) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module, IconServiceSettings{.icon_width = -3, .icon_height = 0}};
    // The settings come back unchanged, non-positive ones included; the services do no clamping of
    // their own.
    EXPECT_EQ(system.system_metric(SystemMetric::icon_width), -3);
    EXPECT_EQ(system.system_metric(SystemMetric::icon_height), 0);
    ResourceIconServices defaults{fixture.module};
    // Without settings both sides default to 32.
    EXPECT_EQ(defaults.system_metric(SystemMetric::icon_width), 32);
    EXPECT_EQ(defaults.system_metric(SystemMetric::icon_height), 32);
}

struct LoadFailureRow {
    std::string name;
    bool other_module;
    std::uint16_t resource_id;
    ImageType type;
    int width;
    int height;
    std::uint32_t flags;
    std::uint32_t last_error;
};

void PrintTo(const LoadFailureRow& row, std::ostream* os) { *os << row.name; }

class ResourceIconServicesLoadFailure : public testing::TestWithParam<LoadFailureRow> {};

TEST_P(ResourceIconServicesLoadFailure, GivesNullAndSetsTheLastError) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const LoadFailureRow& row = GetParam();
    // Cleared first so the expected code can only come from this load.
    set_thread_last_error(0);
    // 0x1234 serves as any module other than the services' own.
    const ModuleHandle module = row.other_module ? ModuleHandle{0x1234} : system.own_module();

    const IconHandle icon = system.load_image(module, row.resource_id, row.type, row.width, row.height, row.flags);

    EXPECT_TRUE(icon.is_null());
    EXPECT_EQ(system.last_error(), row.last_error);
    EXPECT_EQ(system.open_handle_count(), 0u);
}

// Each row breaks one thing: a foreign module, a group id not in the module, a bitmap type, a zero
// width, a negative height, or flags other than 0; the lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResourceIconServicesLoadFailure,
    testing::Values(
        LoadFailureRow{"OtherModule", true, kGroup, ImageType::icon, 32, 32, 0, kErrorInvalidHandle},
        LoadFailureRow{"UnknownGroup", false, 32512, ImageType::icon, 32, 32, 0, kErrorResourceNameNotFound},
        LoadFailureRow{"NotAnIcon", false, kGroup, ImageType::bitmap, 32, 32, 0, kErrorResourceTypeNotFound},
        LoadFailureRow{"ZeroWidth", false, kGroup, ImageType::icon, 0, 32, 0, kErrorInvalidParameter},
        LoadFailureRow{"NegativeHeight", false, kGroup, ImageType::icon, 32, -1, 0, kErrorInvalidParameter},
        LoadFailureRow{"OtherFlags", false, kGroup, ImageType::icon, 32, 32, 0x40, kErrorInvalidParameter}),
    [](const testing::TestParamInfo<LoadFailureRow>& row) { return row.param.name; });

TEST(ResourceIconServices, UndecodableImageFailsTheLoad) {
    // One 32-pixel entry whose image bytes are not a PNG, so the failure can only come from
    // decoding.
    const std::array<IconGroupEntry, 1> entries{{{.width = 32, .height = 32, .planes = 1, .bits_per_pixel = 32, .icon_id = 1}}};
    const std::array<IconGroupResource, 1> groups{{{kGroup, 1033, entries}}};
    const std::array<IconImageResource, 1> images{{{1, 1033, "not a png"}}};
    const ModuleResources module{.icon_groups = groups, .icon_images = images, .version = {}, .manifest = {}};
    ResourceIconServices system{module};

    EXPECT_TRUE(system.load_image(system.own_module(), kGroup, ImageType::icon, 32, 32, 0).is_null());
    EXPECT_EQ(system.last_error(), kErrorInvalidData);
}

TEST(ResourceIconServices, CopiesOnlyTheLinesTheBitmapHasWithoutSettingAnError) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const IconHandle icon = system.load_image(system.own_module(), kGroup, ImageType::icon, 16, 16, 0);
    IconInfo info;
    ASSERT_TRUE(system.icon_info(icon, info));
    const DeviceContextHandle dc = system.create_compatible_dc({});
    // Room for 20 rows of a 16-row bitmap, filled with 0xAA to show what is left untouched.
    Bytes bits(16 * 20 * 4, 0xAA);
    BitmapInfoHeader header = top_down_header(16, 20);
    set_thread_last_error(0);

    // Asking for 20 lines copies the 16 the bitmap has and is not an error.
    EXPECT_EQ(system.read_bitmap_bits(dc, info.colour, 0, 20, bits, header, 0), 16);
    EXPECT_EQ(system.last_error(), 0u);
    // Offset 16 * 16 * 4 = 1024 is the first byte of row 16.
    EXPECT_EQ(bits[16 * 16 * 4], 0xAA);  // the rows past the bitmap are untouched
    EXPECT_EQ(system.read_bitmap_bits(dc, info.colour, 10, 20, bits, header, 0), 6);
    EXPECT_EQ(system.read_bitmap_bits(dc, info.colour, 16, 20, bits, header, 0), 0);
    // The icon, its two bitmaps and the device context are never released in this test.
    EXPECT_EQ(system.open_handle_count(), 4u);
}

struct BitsFailureRow {
    std::string name;
    bool wrong_dc;
    bool wrong_bitmap;
    BitmapInfoHeader header;
    std::uint32_t usage;
    std::size_t buffer_size;
    std::uint32_t last_error;
};

void PrintTo(const BitsFailureRow& row, std::ostream* os) { *os << row.name; }

class ResourceIconServicesBitsFailure : public testing::TestWithParam<BitsFailureRow> {};

TEST_P(ResourceIconServicesBitsFailure, CopiesNothingAndSetsTheLastError) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const IconHandle icon = system.load_image(system.own_module(), kGroup, ImageType::icon, 16, 16, 0);
    IconInfo info;
    ASSERT_TRUE(system.icon_info(icon, info));
    const DeviceContextHandle dc = system.create_compatible_dc({});
    const BitsFailureRow& row = GetParam();
    // buffer_size lets a row give one byte too few.
    Bytes bits(row.buffer_size);
    BitmapInfoHeader header = row.header;
    set_thread_last_error(0);

    // A null device context, or the icon's handle passed as a bitmap, must be rejected like any
    // unknown handle.
    EXPECT_EQ(system.read_bitmap_bits(row.wrong_dc ? DeviceContextHandle{} : dc,
                                      row.wrong_bitmap ? BitmapHandle{icon.value} : info.colour, 0,
                                      16, bits, header, row.usage),
              0);
    EXPECT_EQ(system.last_error(), row.last_error);
}

// Copies the header and applies one change; a lambda without captures converts to the function
// pointer.
BitmapInfoHeader with(BitmapInfoHeader header, void (*change)(BitmapInfoHeader&)) {
    change(header);
    return header;
}

const BitmapInfoHeader kGood = top_down_header(16, 16);
// Exactly 16 rows of 16 pixels at 4 bytes, 1024, so 1023 is one byte short.
constexpr std::size_t kEnough = 16 * 16 * 4;

// Each row changes one input from the working call: the device context, the bitmap, the row order,
// the depth, the header size, the compression, the usage, or the buffer size.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResourceIconServicesBitsFailure,
    testing::Values(
        BitsFailureRow{"NoDeviceContext", true, false, kGood, 0, kEnough, kErrorInvalidHandle},
        BitsFailureRow{"NotABitmap", false, true, kGood, 0, kEnough, kErrorInvalidHandle},
        BitsFailureRow{"BottomUpRows", false, false, with(kGood, [](BitmapInfoHeader& h) { h.height = 16; }), 0, kEnough, kErrorInvalidParameter},
        BitsFailureRow{"OtherDepth", false, false, with(kGood, [](BitmapInfoHeader& h) { h.bits_per_pixel = 24; }), 0, kEnough, kErrorInvalidParameter},
        BitsFailureRow{"OtherHeaderSize", false, false, with(kGood, [](BitmapInfoHeader& h) { h.size = 12; }), 0, kEnough, kErrorInvalidParameter},
        BitsFailureRow{"Compressed", false, false, with(kGood, [](BitmapInfoHeader& h) { h.compression = 3; }), 0, kEnough, kErrorInvalidParameter},
        BitsFailureRow{"PaletteColours", false, false, kGood, 1, kEnough, kErrorInvalidParameter},
        BitsFailureRow{"BufferTooSmall", false, false, kGood, 0, kEnough - 1, kErrorInsufficientBuffer}),
    [](const testing::TestParamInfo<BitsFailureRow>& row) { return row.param.name; });

TEST(ResourceIconServices, ReleasingAnUnknownHandleFails) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const IconHandle icon = system.load_image(system.own_module(), kGroup, ImageType::icon, 16, 16, 0);
    set_thread_last_error(0);

    // The icon's handle value is refused as a bitmap or a device context, and the icon stays open
    // for destroy_icon.
    EXPECT_FALSE(system.delete_bitmap(BitmapHandle{icon.value}));
    EXPECT_EQ(system.last_error(), kErrorInvalidHandle);
    EXPECT_FALSE(system.delete_dc(DeviceContextHandle{icon.value}));
    EXPECT_TRUE(system.destroy_icon(icon));
    // A second destroy fails with an icon-specific error rather than the generic invalid handle
    // one.
    EXPECT_FALSE(system.destroy_icon(icon));
    EXPECT_EQ(system.last_error(), kErrorInvalidIconHandle);
    IconInfo info;
    // A destroyed icon gives no icon information either.
    EXPECT_FALSE(system.icon_info(icon, info));
    EXPECT_EQ(system.open_handle_count(), 0u);
}

TEST(ResourceIconServices, IconInformationHandsOutBitmapsOfTheirOwn) {
    SolidColourModule fixture;
    ResourceIconServices system{fixture.module};
    const IconHandle icon = system.load_image(system.own_module(), kGroup, ImageType::icon, 16, 16, 0);
    IconInfo info;
    ASSERT_TRUE(system.icon_info(icon, info));
    EXPECT_TRUE(info.is_icon);
    EXPECT_TRUE(info.colour.is_valid());
    EXPECT_TRUE(info.mask.is_valid());
    // icon_info hands out two new handles, distinct from each other and from the icon.
    EXPECT_NE(info.colour, info.mask);
    EXPECT_EQ(system.open_handle_count(), 3u);
    EXPECT_TRUE(system.destroy_icon(icon));
    EXPECT_EQ(system.open_handle_count(), 2u);  // the bitmaps outlive the icon
    // Each bitmap needs its own delete_bitmap.
    EXPECT_TRUE(system.delete_bitmap(info.colour));
    EXPECT_TRUE(system.delete_bitmap(info.mask));
    EXPECT_EQ(system.open_handle_count(), 0u);
}

}  // namespace
}  // namespace velmo::platform
