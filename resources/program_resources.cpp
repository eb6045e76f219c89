/*
 * Builds the program's resource tables in one function-local static on the first call, and returns
 * them by reference for the rest of the run. Six PNG images get the ids 1 to 6. One icon group
 * lists an entry per image with its side, 32-bit depth and byte count, and points to the image by
 * the same id. The module record gathers these arrays together with the version block and the
 * embedded manifest.
 */
#include "resources/program_resources.h"

#include <array>
#include <string_view>

#include "embedded/program_resource_files.h"

namespace velmo::resources {
namespace {

using platform::IconGroupEntry;
using platform::IconGroupResource;
using platform::IconImageResource;
using platform::ModuleResources;
using platform::VersionResource;

// The code page that the version block declares for its text, UTF-16 as the name says.
constexpr std::uint16_t kUtf16CodePage = 1200;

// Each entry is square; bytes_in_resource is taken from the PNG given here, so it must be the same
// data as the image with `icon_id`.
IconGroupEntry group_entry(std::uint8_t side, std::string_view png, std::uint16_t icon_id) {
    return IconGroupEntry{.width = side,
                          .height = side,
                          .colour_count = 0,
                          .planes = 1,
                          .bits_per_pixel = 32,
                          .bytes_in_resource = static_cast<std::uint32_t>(png.size()),
                          .icon_id = icon_id};
}

// Built on first use, when every embedded file is initialised.
struct ProgramResources {
    // The ids here must match the icon_id given to each group entry below, image by image.
    std::array<IconImageResource, 6> images{{
        {1, kResourceLanguage, files::k__16x16_png},
        {2, kResourceLanguage, files::k__24x24_png},
        {3, kResourceLanguage, files::k__32x32_png},
        {4, kResourceLanguage, files::k__48x48_png},
        {5, kResourceLanguage, files::k__64x64_png},
        {6, kResourceLanguage, files::k__256x256_png},
    }};
    // The width and height fields are single bytes (uint8_t), which cannot hold 256; hence the 0
    // in the last entry.
    std::array<IconGroupEntry, 6> entries{{
        group_entry(16, files::k__16x16_png, 1),
        group_entry(24, files::k__24x24_png, 2),
        group_entry(32, files::k__32x32_png, 3),
        group_entry(48, files::k__48x48_png, 4),
        group_entry(64, files::k__64x64_png, 5),
        group_entry(0, files::k__256x256_png, 6),  // 0 stands for 256
    }};
    std::array<IconGroupResource, 1> groups{{{kIconGroupId, kResourceLanguage, entries}}};
    ModuleResources module{
        .icon_groups = groups,
        .icon_images = images,
        .version = VersionResource{.file_version = {0, 5, 0, 0},
                                   .product_version = {0, 5, 0, 0},
                                   .language = kResourceLanguage,
                                   .code_page = kUtf16CodePage,
                                   .company_name = "quorbell",
                                   .file_version_text = "0.5.0",
                                   .product_name = "Velmo",
                                   .product_version_text = "0.5.0"},
        .manifest = files::k_velmo_manifest,
    };
};

}  // namespace

// The reference stays valid until the program exits, because it points into the static.
const platform::ModuleResources& program_resources() {
    static const ProgramResources resources;
    return resources.module;
}

}  // namespace velmo::resources
