#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/url/url.h"

namespace velmo::context {

// What a window loads.
struct ExternalAddress {  // scheme http or https
    platform::Url address;
    bool operator==(const ExternalAddress&) const = default;
};
struct AppPath {  // read relative to the frontend location
    std::filesystem::path path;
    bool operator==(const AppPath&) const = default;
};
struct CustomSchemeAddress {  // any other scheme
    platform::Url address;
    bool operator==(const CustomSchemeAddress&) const = default;
};
using WindowAddress = std::variant<ExternalAddress, AppPath, CustomSchemeAddress>;

enum class Theme : std::uint8_t { light = 0, dark = 1 };
enum class TitleBarStyle : std::uint8_t { standard = 0, transparent = 1, overlay = 2 };
enum class ScrollBarStyle : std::uint8_t { defaultStyle = 0, fluentOverlay = 1 };  // "default", "fluentOverlay"
enum class BackgroundThrottlingPolicy : std::uint8_t { disabled = 0, suspend = 1, throttle = 2 };

// Keeps the window inside the screen: either switched on or off, or with a
// margin kept free on the right and at the bottom.
struct OverflowMargin {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const OverflowMargin&) const = default;
};
using PreventOverflow = std::variant<bool, OverflowMargin>;

struct LogicalPosition {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const LogicalPosition&) const = default;
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    bool operator==(const Color&) const = default;
};

// Visual effects behind the window; effect kinds and state are carried by name.
struct WindowEffects {
    std::vector<std::string> effects;
    std::optional<std::string> state;
    std::optional<double> radius;
    std::optional<Color> color;
    bool interactive = false;
    bool operator==(const WindowEffects&) const = default;
};

// One native window that the shell opens. Member defaults are the defaults of
// the window record's JSON form, except `title`: the shell supplies its own
// default title when a JSON record has none.
struct WindowDefinition {
    std::string label = "main";
    bool create = true;
    WindowAddress url = AppPath{"index.html"};
    std::optional<std::string> userAgent;
    bool dragDropEnabled = true;
    bool center = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800.0;
    double height = 600.0;
    std::optional<double> minWidth;
    std::optional<double> minHeight;
    std::optional<double> maxWidth;
    std::optional<double> maxHeight;
    std::optional<PreventOverflow> preventOverflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::string title;
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool transparent = false;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool alwaysOnBottom = false;
    bool alwaysOnTop = false;
    bool visibleOnAllWorkspaces = false;
    bool contentProtected = false;
    bool skipTaskbar = false;
    std::optional<std::string> windowClassname;
    bool noRedirectionBitmap = false;
    std::optional<Theme> theme;
    TitleBarStyle titleBarStyle = TitleBarStyle::standard;
    std::optional<LogicalPosition> trafficLightPosition;
    bool hiddenTitle = false;
    bool acceptFirstMouse = false;
    std::optional<std::string> tabbingIdentifier;
    std::optional<std::string> additionalBrowserArgs;
    bool shadow = true;
    std::optional<WindowEffects> windowEffects;
    bool incognito = false;
    std::optional<std::string> parent;
    std::optional<platform::Url> proxyUrl;
    bool zoomHotkeysEnabled = false;
    bool browserExtensionsEnabled = false;
    bool useHttpsScheme = false;
    std::optional<bool> devtools;
    std::optional<Color> backgroundColor;
    std::optional<BackgroundThrottlingPolicy> backgroundThrottling;
    bool javascriptDisabled = false;
    bool allowLinkPreview = true;
    bool disableInputAccessoryView = false;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::array<std::uint8_t, 16>> dataStoreIdentifier;
    ScrollBarStyle scrollBarStyle = ScrollBarStyle::defaultStyle;
    bool limitNavigationsToAppBoundDomains = false;
    std::optional<std::string> activityName;
    std::optional<std::string> createdByActivityName;
    std::optional<std::string> requestedBySceneIdentifier;
    bool generalAutofillEnabled = true;

    bool operator==(const WindowDefinition&) const = default;
};

}  // namespace velmo::context
