#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "context/build_application_context.h"
#include "freed_buffers.h"
#include "platform/panic.h"

namespace velmo::context {
namespace {

using tests::FreedBuffers;

// An icon step whose pixel buffer the test can recognise when it is freed.
ContextBuildInputs inputs_with_icon(const void*& pixels) {
    ContextBuildInputs inputs;
    inputs.load_icon = [&pixels] {
        AppIcon icon{std::vector<std::uint8_t>(32 * 32 * 4, 0x40), 32, 32};
        pixels = icon.rgba.data();
        return std::optional<AppIcon>(std::move(icon));
    };
    return inputs;
}

TEST(ContextRelease, AFailedVersionReleasesTheIconPixelsOnceOnTheWayOut) {
    const void* pixels = nullptr;
    ContextBuildInputs inputs = inputs_with_icon(pixels);
    inputs.version_text = "0.5";  // the real identity step fails to parse it

    testing::internal::CaptureStderr();
    FreedBuffers recorder;
    bool panicked = false;
    try {
        build_application_context(make_empty_asset_table(), inputs);
    } catch (const platform::Panic&) {
        panicked = true;
    }
    const std::vector<const void*> freed = recorder.stop();
    testing::internal::GetCapturedStderr();

    ASSERT_TRUE(panicked);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(FreedBuffers::count(freed, pixels), 1U);
}

TEST(ContextRelease, TheRecordReleasesTheWindowIconBeforeTheAppIconBytes) {
    const void* pixels = nullptr;
    std::optional<ApplicationContext> context(build_application_context(make_empty_asset_table(), inputs_with_icon(pixels)));
    context->app_icon_bytes = std::vector<std::uint8_t>(1024, 0x01);
    const void* encoded = context->app_icon_bytes->data();

    FreedBuffers recorder;
    context.reset();
    const std::vector<const void*> freed = recorder.stop();

    EXPECT_EQ(FreedBuffers::count(freed, pixels), 1U);
    EXPECT_EQ(FreedBuffers::count(freed, encoded), 1U);
    EXPECT_LT(FreedBuffers::position(freed, pixels), FreedBuffers::position(freed, encoded));
}

TEST(ContextRelease, AMovedRecordReleasesItsBuffersOnlyOnce) {
    const void* pixels = nullptr;
    FreedBuffers recorder;
    {
        ApplicationContext first = build_application_context(make_empty_asset_table(), inputs_with_icon(pixels));
        ApplicationContext second = std::move(first);
        ASSERT_TRUE(second.default_window_icon.has_value());
        EXPECT_EQ(second.default_window_icon.value().rgba.data(), pixels);
    }
    const std::vector<const void*> freed = recorder.stop();
    EXPECT_EQ(FreedBuffers::count(freed, pixels), 1U);
}

}  // namespace
}  // namespace velmo::context
