#pragma once

#include <string_view>

namespace velmo::shell {

// The shell's own fixed texts.
inline constexpr std::string_view kShellName = "usher";
inline constexpr std::string_view kChannelModuleName = "__USHER_CHANNEL__";
inline constexpr std::string_view kChannelFetchCommand = "plugin:__USHER_CHANNEL__|fetch";
inline constexpr std::string_view kVersionCommand = "usher_version";
inline constexpr std::string_view kContextThreadName = "usher generated context creation";
inline constexpr std::string_view kContextPanickedLine =
    "usher: the generated context panicked during creation.\n";
// The page of the Debian package that holds the web-view runtime, in every
// Debian release at once, so that it fits whichever release the user runs.
inline constexpr std::string_view kWebViewDownloadPage = "https://packages.debian.org/libwebkit2gtk-4.1-0";
// The shell's own origin for pages held in the program.
inline constexpr std::string_view kEmbeddedAssetOrigin = "usher://localhost/";
// Title of a window whose definition gives none.
inline constexpr std::string_view kDefaultWindowTitle = "Usher";

static_assert(kChannelFetchCommand.size() == 30);
static_assert(kContextThreadName.size() == 32);
static_assert(kContextPanickedLine.size() == 55);

}  // namespace velmo::shell
