#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "context/config/security_settings.h"
#include "context/config/window_definition.h"

namespace velmo::context {

// The tray icon's settings; the program shows no tray icon.
struct TraySettings {
    std::filesystem::path iconPath;
    std::optional<std::string> tooltip;
    bool operator==(const TraySettings&) const = default;
};

// A setting that is either one text or a record of five optional texts.
struct FiveOptionalTexts {
    std::array<std::optional<std::string>, 5> texts;
    bool operator==(const FiveOptionalTexts&) const = default;
};
using TextOrFiveTexts = std::variant<std::string, FiveOptionalTexts>;

struct ApplicationSettings {
    std::vector<WindowDefinition> windows;
    SecuritySettings security;
    std::optional<TraySettings> traySettings;
    std::optional<TextOrFiveTexts> textSetting;
    std::array<bool, 3> flags{};
    bool operator==(const ApplicationSettings&) const = default;
};

}  // namespace velmo::context
