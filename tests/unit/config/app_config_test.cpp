/*
 * Checks the fixed application configuration that make_app_config builds from a frontend address.
 * It covers the identity texts, the single main window, security settings that grant nothing, the
 * address stored as a remote build location, and the bundle and per-platform packaging values. It
 * also checks that two builds compare equal and that an address that does not parse makes the call
 * panic with the parser's description.
 */
#include "context/config/make_app_config.h"

#include <gtest/gtest.h>

#include "platform/panic.h"

namespace velmo::context {
namespace {

constexpr std::string_view kDefaultAddress = "https://velmo.quorbell.test/app/";

class AppConfigTest : public ::testing::Test {
protected:
    // Built once per test from the address; each test reads one group of it.
    const AppConfig config = make_app_config(kDefaultAddress);
};

// Only the product name, version and identifier are set. The schema reference and binary name are
// empty, and no plugins are configured.
TEST_F(AppConfigTest, IdentityTexts) {
    EXPECT_EQ(config.schemaReference, std::nullopt);
    EXPECT_EQ(config.productName, "Velmo");
    EXPECT_EQ(config.binaryName, std::nullopt);
    EXPECT_EQ(config.version, "0.5.0");
    EXPECT_EQ(config.identifier, "app.quorbell.desktop");
    EXPECT_TRUE(config.plugins.empty());
}

TEST_F(AppConfigTest, ApplicationSettings) {
    const ApplicationSettings& application = config.application;
    ASSERT_EQ(application.windows.size(), 1u);
    EXPECT_EQ(application.windows[0].label, "main");
    EXPECT_EQ(application.traySettings, std::nullopt);
    EXPECT_EQ(application.textSetting, std::nullopt);
    EXPECT_EQ(application.flags, (std::array<bool, 3>{false, false, false}));
}

// Every security setting is empty or off: no content policies, no asset scope, asset protocol
// disabled, no capabilities, no response headers, no prototype freezing. The pattern holds
// BrownfieldPattern.
TEST_F(AppConfigTest, SecuritySettingsGrantNothingAndAddNothing) {
    const SecuritySettings& security = config.application.security;
    EXPECT_EQ(security.contentPolicy, std::nullopt);
    EXPECT_EQ(security.devContentPolicy, std::nullopt);
    EXPECT_EQ(security.assetPolicySwitch, AssetPolicySwitch{false});
    EXPECT_EQ(security.assetProtocol.scope, AssetScope{std::vector<std::filesystem::path>{}});
    EXPECT_FALSE(security.assetProtocol.enabled);
    EXPECT_TRUE(std::holds_alternative<BrownfieldPattern>(security.pattern));
    EXPECT_TRUE(security.capabilities.empty());
    EXPECT_EQ(security.responseHeaders, std::nullopt);
    EXPECT_FALSE(security.freezePrototype);
}

TEST_F(AppConfigTest, BuildSettingsHoldTheRemoteAddress) {
    const BuildSettings& build = config.build;
    EXPECT_EQ(build.runnerCommand, std::nullopt);
    EXPECT_EQ(build.devAddress, std::nullopt);
    // The frontend location must be present and hold a RemoteAddress, kept with its parsed scheme
    // and path. The runner, dev address, hooks and feature names are all unset.
    ASSERT_TRUE(build.frontendLocation.has_value());
    const auto* remote = std::get_if<RemoteAddress>(&*build.frontendLocation);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->address.text(), "https://velmo.quorbell.test/app/");
    EXPECT_EQ(remote->address.scheme(), "https");
    EXPECT_EQ(remote->address.path(), "/app/");
    EXPECT_EQ(build.preDevHook, std::nullopt);
    EXPECT_EQ(build.preBuildHook, std::nullopt);
    EXPECT_EQ(build.preBundleHook, std::nullopt);
    EXPECT_EQ(build.featureNames, std::nullopt);
    EXPECT_TRUE(build.watchFolders.empty());
    EXPECT_EQ(build.flags, (std::array<bool, 2>{false, true}));
}

TEST_F(AppConfigTest, BundleSettings) {
    const BundleSettings& bundle = config.bundle;
    EXPECT_EQ(bundle.choice, (std::variant<DatalessCase, std::string>{DatalessCase{0}}));
    // The five icon paths are compared in order.
    EXPECT_EQ(bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                      "icons/icon.icns", "icons/icon.ico"}));
    EXPECT_EQ(bundle.packagingTarget, (std::variant<DatalessCase, std::vector<std::string>>{DatalessCase{0}}));
    EXPECT_EQ(bundle.records, std::nullopt);
    EXPECT_EQ(bundle.textList, std::nullopt);
    EXPECT_EQ(bundle.trailingText, std::nullopt);
    EXPECT_EQ(bundle.numberGroup, (NumberGroup{std::nullopt, 24, false}));
    EXPECT_EQ(bundle.flags, (std::array<bool, 3>{true, false, false}));
}

TEST_F(AppConfigTest, WindowsBundleSettingsUseTheInstallerManagedRuntime) {
    const WindowsBundleSettings& windows = config.bundle.windowsSettings;
    EXPECT_EQ(windows.webViewInstallMode, (WebViewInstallMode{InstallerManaged{1, true}}));
    EXPECT_EQ(windows.text, std::nullopt);
    EXPECT_EQ(windows.flags, (std::array<bool, 3>{false, true, false}));
}

TEST_F(AppConfigTest, PackagingGroups) {
    EXPECT_EQ(config.bundle.linuxSettings, (LinuxBundleSettings{"1", 0, {}, {}, {}}));
    // The macOS minimum system version is 10.13 and the mobile one is 15.0. The disk image window
    // is 660 by 400 with no set position, and the two icons sit at 180,170 and 480,170.
    const MacBundleSettings& mac = config.bundle.macSettings;
    EXPECT_EQ(mac.minimumSystemVersion, "10.13");
    EXPECT_EQ(mac.diskImage.windowSize, (ScreenSize{660, 400}));
    EXPECT_EQ(mac.diskImage.windowPosition, std::nullopt);
    EXPECT_EQ(mac.diskImage.appPosition, (ScreenPoint{180, 170}));
    EXPECT_EQ(mac.diskImage.applicationFolderPosition, (ScreenPoint{480, 170}));
    EXPECT_TRUE(mac.files.empty());
    EXPECT_TRUE(mac.flag);
    EXPECT_EQ(config.bundle.mobileSettings.minimumSystemVersion, "15.0");
}

// Equality is field by field, so two builds from one address hold the same values in every field.
TEST(AppConfig, TwoBuildsAreEqual) { EXPECT_EQ(make_app_config(kDefaultAddress), make_app_config(kDefaultAddress)); }

// The three addresses fail to parse for different reasons: no scheme and no base, an empty host,
// and a space (0x20) in the host. The panic message is the unwrap text followed by the parser's
// description, which quotes the address or host where it names one.
TEST(AppConfig, PanicsOnAFrontendAddressThatDoesNotParse) {
    struct Case {
        std::string_view address;
        std::string_view description;
    };
    const Case cases[] = {
        {"velmo.quorbell.test/app/", "relative address without a base: \"velmo.quorbell.test/app/\""},
        {"https:///", "empty host"},
        {"https://velmo quorbell.test/app/", "forbidden character 0x20 in host \"velmo quorbell.test\""},
    };
    for (const Case& c : cases) {
        // The result is discarded. Reaching the next line means no panic was thrown, which counts
        // as a failure for that address.
        try {
            (void)make_app_config(c.address);
            ADD_FAILURE() << c.address << " did not panic";
        } catch (const platform::Panic& panic) {
            EXPECT_EQ(panic.message, "called `Result::unwrap()` on an `Err` value: " + std::string(c.description));
        }
    }
}

}  // namespace
}  // namespace velmo::context
