/*
 * Assembles the whole application configuration from fixed values; only the frontend address comes
 * from the caller. Helpers in the anonymous namespace each build one group, security or one
 * platform's packaging settings. make_app_config moves their results, the parsed address and the
 * main window record into the nested settings records, then returns one AppConfig. Parsing the
 * address is the only step here that can fail, and it panics rather than returning an error.
 */
#include "context/config/make_app_config.h"

#include <utility>
#include <variant>

#include "context/config/main_window_definition.h"
#include "platform/panic.h"

namespace velmo::context {

namespace {

// Leaves every security option off or empty: no content policy in either mode, the asset scheme
// disabled with an empty path list, the plain pattern, and no capabilities or extra headers.
SecuritySettings make_security_settings() {
    return SecuritySettings{
        .contentPolicy = std::nullopt,
        .devContentPolicy = std::nullopt,
        .assetPolicySwitch = false,
        .assetProtocol = AssetProtocolSettings{.scope = std::vector<std::filesystem::path>{}, .enabled = false},
        .pattern = BrownfieldPattern{},
        .capabilities = {},
        .responseHeaders = std::nullopt,
        .freezePrototype = false,
    };
}

// Turns the caller's text into a Url, or panics with the parser's own description and the context
// builder location.
platform::Url parse_frontend_address(std::string_view frontend_address) {
    platform::UrlParseResult parsed = platform::Url::parse(frontend_address);
    if (const auto* error = std::get_if<platform::UrlParseError>(&parsed)) {
        platform::panic("called `Result::unwrap()` on an `Err` value: " + error->description,
                        platform::kContextBuilderLocation);
    }
    // Moves the Url alternative out of the parse result.
    return std::get<platform::Url>(std::move(parsed));
}

// Leaves the web-view runtime to the installer, with variant number 1 of the 0 to 3 range and its
// packaging flag set.
WindowsBundleSettings make_windows_bundle_settings() {
    return WindowsBundleSettings{
        .leadingTexts = {},
        .webViewInstallMode = InstallerManaged{.variantNumber = 1, .packagingFlag = true},
        .text = std::nullopt,
        .records = {},
        .flags = {false, true, false},
    };
}

LinuxBundleSettings make_linux_bundle_settings() {
    return LinuxBundleSettings{
        .release = "1",
        .number = 0,
        .firstMap = {},
        .secondMap = {},
        .thirdMap = {},
    };
}

// The disk-image window is 660 by 400, with the app icon at (180, 170) and the applications-folder
// link at (480, 170). That puts both on one row, 300 apart, and sets no window position.
MacBundleSettings make_mac_bundle_settings() {
    return MacBundleSettings{
        .minimumSystemVersion = "10.13",
        .diskImage =
            DiskImageLayout{
                .windowSize = {.width = 660, .height = 400},
                .windowPosition = std::nullopt,
                .appPosition = {.x = 180, .y = 170},
                .applicationFolderPosition = {.x = 480, .y = 170},
            },
        .files = {},
        .flag = true,
    };
}

MobileBundleSettings make_mobile_bundle_settings() { return MobileBundleSettings{.minimumSystemVersion = "15.0"}; }

}  // namespace

AppConfig make_app_config(std::string_view frontend_address) {
    std::optional<std::string> product_name = "Velmo";
    std::optional<std::string> version = "0.5.0";
    std::string identifier = "app.quorbell.desktop";

    std::vector<WindowDefinition> windows;
    windows.push_back(make_main_window_definition());

    SecuritySettings security = make_security_settings();
    // With no runner command and no dev address, the build settings point only at the remote
    // frontend.
    std::optional<RunnerCommand> runner_command;
    std::optional<platform::Url> dev_address;

    FrontendLocation frontend_location = RemoteAddress{parse_frontend_address(frontend_address)};

    BuildSettings build{
        .runnerCommand = std::move(runner_command),
        .devAddress = std::move(dev_address),
        .frontendLocation = std::move(frontend_location),
        .preDevHook = std::nullopt,
        .preBuildHook = std::nullopt,
        .preBundleHook = std::nullopt,
        .featureNames = std::nullopt,
        .watchFolders = {},
        .flags = {false, true},
    };

    // Icon paths are passed as text; nothing here checks that the files exist.
    std::vector<std::string> icons{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                   "icons/icon.icns", "icons/icon.ico"};
    WindowsBundleSettings windows_settings = make_windows_bundle_settings();
    LinuxBundleSettings linux_settings = make_linux_bundle_settings();
    MacBundleSettings mac_settings = make_mac_bundle_settings();
    MobileBundleSettings mobile_settings = make_mobile_bundle_settings();
    NumberGroup number_group{.optionalNumber = std::nullopt, .number = 24, .flag = false};

    // Both choices take their first dataless case (number 0); records and the text list are absent
    // rather than empty.
    BundleSettings bundle{
        .choice = DatalessCase{0},
        .leadingTexts = {},
        .icons = std::move(icons),
        .packagingTarget = DatalessCase{0},
        .descriptiveTexts = {},
        .records = std::nullopt,
        .furtherTexts = {},
        .textList = std::nullopt,
        .windowsSettings = std::move(windows_settings),
        .linuxSettings = std::move(linux_settings),
        .macSettings = std::move(mac_settings),
        .mobileSettings = std::move(mobile_settings),
        .trailingText = std::nullopt,
        .numberGroup = number_group,
        .flags = {true, false, false},
    };

    ApplicationSettings application{
        .windows = std::move(windows),
        .security = std::move(security),
        .traySettings = std::nullopt,
        .textSetting = std::nullopt,
        .flags = {false, false, false},
    };

    // Plugin settings are taken at their default construction.
    PluginSettings plugins;

    return AppConfig{
        .schemaReference = std::nullopt,
        .productName = std::move(product_name),
        .binaryName = std::nullopt,
        .version = std::move(version),
        .identifier = std::move(identifier),
        .application = std::move(application),
        .build = std::move(build),
        .bundle = std::move(bundle),
        .plugins = std::move(plugins),
    };
}

}  // namespace velmo::context
