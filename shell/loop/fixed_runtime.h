#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "context/config/windows_bundle_settings.h"
#include "platform/platform_traits.h"

namespace velmo::shell {

inline constexpr std::string_view kWebViewFolderVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// `path` joined onto `folder` with `separator`; an absolute `path` stands on
// its own.
std::string join_runtime_folder(std::string_view folder, std::string_view path, std::string_view separator);

// For FixedRuntime: sets WEBVIEW2_BROWSER_EXECUTABLE_FOLDER to the configured
// path joined onto the folder of `executable`, so that the runtime probe and
// every web view find the fixed runtime. Does nothing for InstallerManaged,
// or when the executable's path or its folder is unknown. Panics when the
// variable cannot be set.
void apply_web_view_install_mode(const context::WebViewInstallMode& mode,
                                 const std::optional<std::filesystem::path>& executable,
                                 const platform::PlatformTraits& traits);

// `text` between double quotes, with the escapes of the runtime's debug form
// (a backslash doubled, \" \0 \t \r \n, other control characters as \u{..}).
std::string debug_quoted(std::string_view text);

}  // namespace velmo::shell
