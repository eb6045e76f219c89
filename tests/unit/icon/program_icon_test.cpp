// The default window icon read through the real icon services from the
// program's own embedded resources.
#include <gtest/gtest.h>

#include "context/build_application_context.h"
#include "context/icon/default_window_icon.h"
#include "platform/icon/decode_png.h"
#include "platform/icon/resource_icon_services.h"
#include "platform/icon/scale_image.h"
#include "resources/program_resources.h"
#include "unit/icon/png_images.h"

namespace velmo::context {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Uses index i for both the group's entries and icon_images, so it relies on the two being in the
// same order; an empty view when no entry has that side, which decodes to an empty vector.
std::string_view group_image(std::uint32_t side) {
    const platform::ModuleResources& module = resources::program_resources();
    for (std::size_t i = 0; i < module.icon_images.size(); ++i) {
        if (platform::entry_width(module.icon_groups[0].entries[i]) == side) {
            return module.icon_images[i].png;
        }
    }
    return {};
}

TEST(ProgramIcon, AtThirtyTwoPixelsIsTheDecodedThirtyTwoPixelImage) {
    platform::ResourceIconServices system{resources::program_resources()};
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 32u);
    EXPECT_EQ(icon->height, 32u);
    // 32 x 32 pixels at 4 bytes each.
    EXPECT_EQ(icon->rgba.size(), 4096u);
    EXPECT_EQ(icon->rgba, test::decode_png_rgba(group_image(32)));
    // Every handle the loader opened must have been released.
    EXPECT_EQ(system.open_handle_count(), 0u);
}

TEST(ProgramIcon, SystemSizeOfZeroOrLessIsTakenAsThirtyTwo) {
    // A zero width and a negative height must both fall back to the 32-pixel entry.
    platform::ResourceIconServices system{resources::program_resources(),
                                          {.icon_width = 0, .icon_height = -16}};
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->rgba, test::decode_png_rgba(group_image(32)));
}

TEST(ProgramIcon, AtASizeWithoutAnEntryIsTheNearestLargerEntryScaled) {
    platform::ResourceIconServices system{resources::program_resources(),
                                          {.icon_width = 40, .icon_height = 40}};
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 40u);
    EXPECT_EQ(icon->height, 40u);
    const std::optional<platform::BgraImage> entry = platform::decode_png_bgra(group_image(48));
    ASSERT_TRUE(entry.has_value());
    // The expectation goes through the same BGRA decode and scaler, then swaps the first and third
    // byte of each pixel to get RGBA; i + 3 < size stops before any partial pixel.
    Bytes expected = platform::scale_image(*entry, 40, 40).pixels;
    for (std::size_t i = 0; i + 3 < expected.size(); i += 4) {
        std::swap(expected[i], expected[i + 2]);
    }
    EXPECT_EQ(icon->rgba, expected);
    EXPECT_EQ(system.open_handle_count(), 0u);
}

TEST(ProgramIcon, ModuleWithoutTheIconGroupGivesNoIconAndNoMessage) {
    // A module with no icon group at all.
    const platform::ModuleResources empty_module{};
    platform::ResourceIconServices system{empty_module};
    testing::internal::CaptureStderr();
    const std::optional<AppIcon> icon = load_default_window_icon(system);

    EXPECT_FALSE(icon.has_value());
    // A missing icon must not be reported on standard error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(system.open_handle_count(), 0u);
}

TEST(ProgramIcon, TheBuiltContextCarriesTheProgramsIcon) {
    // Even with an empty asset table the context takes its icon from the program's embedded
    // resources.
    const ApplicationContext context = build_application_context(make_empty_asset_table());

    ASSERT_TRUE(context.default_window_icon.has_value());
    EXPECT_EQ(context.default_window_icon->width, 32u);
    EXPECT_EQ(context.default_window_icon->height, 32u);
    EXPECT_EQ(context.default_window_icon->rgba, test::decode_png_rgba(group_image(32)));
}

}  // namespace
}  // namespace velmo::context
