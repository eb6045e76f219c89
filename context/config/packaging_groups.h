/*
 * Declares the Linux, macOS and mobile packaging groups that the bundle settings carry. They are
 * built from unsigned screen points and sizes and from string-to-string maps, and each compares
 * member by member.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmo::context {

using TextMap = std::unordered_map<std::string, std::string>;

struct LinuxBundleSettings {
    std::string release;
    std::uint32_t number = 0;
    TextMap firstMap;
    TextMap secondMap;
    TextMap thirdMap;
    bool operator==(const LinuxBundleSettings&) const = default;
};

struct ScreenPoint {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
struct ScreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The layout of the disk-image window: its size and position and where the
// application's icon and the applications-folder link sit.
struct DiskImageLayout {
    ScreenSize windowSize;
    // Empty means no position is given for the disk-image window.
    std::optional<ScreenPoint> windowPosition;
    ScreenPoint appPosition;
    ScreenPoint applicationFolderPosition;
    bool operator==(const DiskImageLayout&) const = default;
};

// minimumSystemVersion is optional here, but MobileBundleSettings holds it as a plain required
// string.
struct MacBundleSettings {
    std::optional<std::string> minimumSystemVersion;
    DiskImageLayout diskImage;
    TextMap files;
    bool flag = false;
    bool operator==(const MacBundleSettings&) const = default;
};

struct MobileBundleSettings {
    std::string minimumSystemVersion;
    bool operator==(const MobileBundleSettings&) const = default;
};

}  // namespace velmo::context
