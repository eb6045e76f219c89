/*
 * Checks which heap buffers of an ApplicationContext are freed, how often and in what order, by
 * recording the addresses passed to the global operator delete. The cases are a failed build, a
 * reset of a built record, each member in turn, and a record after a move. Each test notes a
 * buffer's address when it is made and runs the release between creating a FreedBuffers and
 * calling stop(). It then counts that address in the freed list or compares its position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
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
        // 32 × 32 × 4 = 4096 bytes of RGBA; the address is written through the captured reference
        // so the test can find it in the freed list.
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

    // Captured and thrown away, so whatever the failing build writes to standard error stays out
    // of the test log.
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
    // A non-null address proves the icon step ran before the version failed, so the count of 1
    // checks a real release.
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(FreedBuffers::count(freed, pixels), 1U);
}

TEST(ContextRelease, TheRecordReleasesTheWindowIconBeforeTheAppIconBytes) {
    const void* pixels = nullptr;
    std::optional<ApplicationContext> context(build_application_context(make_empty_asset_table(), inputs_with_icon(pixels)));
    // Set after the build so the record owns a second recognisable buffer, 1024 bytes long.
    context->app_icon_bytes = std::vector<std::uint8_t>(1024, 0x01);
    const void* encoded = context->app_icon_bytes->data();

    FreedBuffers recorder;
    context.reset();
    const std::vector<const void*> freed = recorder.stop();

    EXPECT_EQ(FreedBuffers::count(freed, pixels), 1U);
    EXPECT_EQ(FreedBuffers::count(freed, encoded), 1U);
    // Compared by first release: the icon pixels must appear earlier in the freed list than the
    // encoded bytes.
    EXPECT_LT(FreedBuffers::position(freed, pixels), FreedBuffers::position(freed, encoded));
}

// Boxes the real provider; the test recognises the box when it is freed.
class MarkedAssetSource final : public AssetSource {
public:
    // Every override forwards to the wrapped provider; only this box's own address is watched.
    explicit MarkedAssetSource(AssetProvider inner) : inner_(std::move(inner)) {}
    void on_setup(SetupTarget& application) override { inner_.on_setup(application); }
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const override {
        return inner_.get_asset(key);
    }
    std::span<const AssetEntry> list_assets() const override { return inner_.list_assets(); }
    ContentHashSequence content_policy_hashes(std::string_view page_key) const override {
        return inner_.content_policy_hashes(page_key);
    }

private:
    AssetProvider inner_;
};

TEST(ContextRelease, TheRecordReleasesEachMemberInItsOrder) {
    const void* pixels = nullptr;
    const void* asset_box = nullptr;
    ContextBuildInputs inputs = inputs_with_icon(pixels);
    // Replaces the provider step so the box's address is known before the context takes ownership
    // of it.
    inputs.make_asset_provider = [&asset_box](AssetTable table) {
        auto source = std::make_unique<MarkedAssetSource>(make_asset_provider(std::move(table)));
        asset_box = source.get();
        return AssetProvider(std::move(source));
    };
    std::optional<ApplicationContext> context(build_application_context(make_empty_asset_table(), inputs));
    context->app_icon_bytes = std::vector<std::uint8_t>(1024, 0x01);

    // One buffer that each member owns, in the order the members are released.
    const ModuleManifest* root_module = context->access_authority.catalogue.find("core");
    ASSERT_NE(root_module, nullptr);
    ASSERT_TRUE(root_module->default_set.has_value());
    const std::pair<const char*, const void*> members[] = {
        {"config", context->config.application.windows.data()},
        {"asset_provider", asset_box},
        {"default_window_icon", pixels},
        {"app_icon_bytes", context->app_icon_bytes->data()},
        {"package_identity", context->package_identity.description.data()},
        {"access_authority", root_module->default_set->members.data()},
    };

    FreedBuffers recorder;
    context.reset();
    const std::vector<const void*> freed = recorder.stop();

    // Starting at -1, each member's first release must come strictly after the previous member's;
    // a buffer never freed gets position -1 and also fails the count check.
    long previous = -1;
    for (const auto& [name, buffer] : members) {
        SCOPED_TRACE(name);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(FreedBuffers::count(freed, buffer), 1U);
        const long position = FreedBuffers::position(freed, buffer);
        EXPECT_GT(position, previous) << "released before the member listed ahead of it";
        previous = position;
    }
}

TEST(ContextRelease, AMovedRecordReleasesItsBuffersOnlyOnce) {
    const void* pixels = nullptr;
    FreedBuffers recorder;
    {
        ApplicationContext first = build_application_context(make_empty_asset_table(), inputs_with_icon(pixels));
        // After the move only second owns the icon buffer; if first kept it too, leaving the scope
        // would free it twice and the count would be 2.
        ApplicationContext second = std::move(first);
        ASSERT_TRUE(second.default_window_icon.has_value());
        EXPECT_EQ(second.default_window_icon.value().rgba.data(), pixels);
    }
    const std::vector<const void*> freed = recorder.stop();
    EXPECT_EQ(FreedBuffers::count(freed, pixels), 1U);
}

}  // namespace
}  // namespace velmo::context
