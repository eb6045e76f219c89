#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmo::platform {

// One entry of an icon group, as a group directory in a module's resources
// holds it.
struct IconGroupEntry {
    std::uint8_t width = 0;   // 0 stands for 256
    std::uint8_t height = 0;  // 0 stands for 256
    std::uint8_t colour_count = 0;
    std::uint16_t planes = 0;
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t bytes_in_resource = 0;
    std::uint16_t icon_id = 0;
};

struct IconGroupResource {
    std::uint16_t id = 0;
    std::uint16_t language = 0;
    std::span<const IconGroupEntry> entries;
};

// One icon image of a module, stored as PNG.
struct IconImageResource {
    std::uint16_t id = 0;
    std::uint16_t language = 0;
    std::string_view png;
};

// The version block: fixed numbers and the string table of one language.
struct VersionResource {
    std::array<std::uint16_t, 4> file_version{};
    std::array<std::uint16_t, 4> product_version{};
    std::uint16_t language = 0;
    std::uint16_t code_page = 0;
    std::string_view company_name;
    std::string_view file_version_text;
    std::string_view product_name;
    std::string_view product_version_text;
};

// The resources of one module (the program's own, or one a test builds).
struct ModuleResources {
    std::span<const IconGroupResource> icon_groups;
    std::span<const IconImageResource> icon_images;
    VersionResource version;
    std::string_view manifest;
};

// The side of an icon-group entry in pixels.
constexpr std::uint32_t entry_width(const IconGroupEntry& entry) {
    return entry.width == 0 ? 256u : entry.width;
}
constexpr std::uint32_t entry_height(const IconGroupEntry& entry) {
    return entry.height == 0 ? 256u : entry.height;
}

}  // namespace velmo::platform
