#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace velmo::context {

// A fixed copy of the web-view runtime, in a folder given relative to the
// folder of the running executable.
struct FixedRuntime {
    std::string path;
    bool operator==(const FixedRuntime&) const = default;
};
// The installer provides the runtime; only packaging acts on this.
struct InstallerManaged {
    std::uint8_t variantNumber = 0;  // 0 to 3
    bool packagingFlag = false;
    bool operator==(const InstallerManaged&) const = default;
};
using WebViewInstallMode = std::variant<FixedRuntime, InstallerManaged>;

struct WindowsBundleSettings {
    std::array<std::optional<std::string>, 3> leadingTexts;
    WebViewInstallMode webViewInstallMode;
    std::optional<std::string> text;
    std::array<std::optional<nlohmann::json>, 3> records;
    std::array<bool, 3> flags{};
    bool operator==(const WindowsBundleSettings&) const = default;
};

}  // namespace velmo::context
