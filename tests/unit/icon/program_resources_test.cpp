/*
 * Checks the resource table compiled into the program against itself and against the files the
 * Windows build uses from the source tree: the .ico file, the manifest and the resource script.
 * read_file loads those files from the directory given by VELMO_SOURCE_DIR, read_u32 decodes the
 * little-endian fields of the ICO directory, and png_header reads the big-endian IHDR fields of
 * each embedded PNG. The group tests fix six square 32-bit entries with ids 1 to 6 in size order,
 * each pointing at an 8-bit RGBA PNG of its own size, with images stored in the same order as
 * entries.
 */
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "unit/icon/png_images.h"

namespace velmo::resources {
namespace {

// Set by the build; the files below are read relative to it.
const std::filesystem::path kRepository = VELMO_SOURCE_DIR;

// Reads the whole file as bytes; a file that cannot be opened yields an empty string, which the
// size and content checks then catch.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: the loop starts at the highest byte, so bytes 01 02 00 00 give 0x0201, or 513.
// at() throws on a field running past the end.
std::uint32_t read_u32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// The IHDR fields of a PNG: width, height, bit depth and colour type.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
};

// In the PNG layout the 8-byte signature and the IHDR chunk's length and type take 16 bytes, so
// width sits at 16, height at 20, bit depth at 24 and colour type at 25, the first two big-endian;
// at() throws on a PNG shorter than 26 bytes.
PngHeader png_header(std::string_view png) {
    auto big_endian = [&](std::size_t at) {
        return (std::uint32_t{static_cast<std::uint8_t>(png.at(at))} << 24) |
               (std::uint32_t{static_cast<std::uint8_t>(png.at(at + 1))} << 16) |
               (std::uint32_t{static_cast<std::uint8_t>(png.at(at + 2))} << 8) |
               std::uint32_t{static_cast<std::uint8_t>(png.at(at + 3))};
    };
    return {big_endian(16), big_endian(20), static_cast<std::uint8_t>(png.at(24)),
            static_cast<std::uint8_t>(png.at(25))};
}

TEST(ProgramResources, IconGroupHoldsSixThirtyTwoBitEntriesNamingIconsOneToSix) {
    const platform::ModuleResources& module = program_resources();
    ASSERT_EQ(module.icon_groups.size(), 1u);
    const platform::IconGroupResource& group = module.icon_groups[0];
    EXPECT_EQ(group.id, 32512);
    EXPECT_EQ(group.language, 1033);
    ASSERT_EQ(group.entries.size(), 6u);
    const std::uint32_t sides[] = {16, 24, 32, 48, 64, 256};
    for (std::size_t i = 0; i < 6; ++i) {
        const platform::IconGroupEntry& entry = group.entries[i];
        SCOPED_TRACE(i);
        // entry_width and entry_height give the side in pixels, 256 included, which does not fit
        // the raw byte fields compared in the ICO test.
        EXPECT_EQ(platform::entry_width(entry), sides[i]);
        EXPECT_EQ(platform::entry_height(entry), sides[i]);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bits_per_pixel, 32);
        // Icon ids run 1 to 6 in the same order as the sides.
        EXPECT_EQ(entry.icon_id, i + 1);
    }
}

TEST(ProgramResources, EveryIconIsAnEightBitRgbaPngOfItsEntrysSize) {
    const platform::ModuleResources& module = program_resources();
    const platform::IconGroupResource& group = module.icon_groups[0];
    ASSERT_EQ(module.icon_images.size(), group.entries.size());
    for (std::size_t i = 0; i < module.icon_images.size(); ++i) {
        const platform::IconImageResource& image = module.icon_images[i];
        const platform::IconGroupEntry& entry = group.entries[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(image.id, entry.icon_id);
        EXPECT_EQ(image.language, 1033);
        // The group's recorded size must be the PNG's exact length.
        EXPECT_EQ(image.png.size(), entry.bytes_in_resource);
        const PngHeader header = png_header(image.png);
        EXPECT_EQ(header.width, platform::entry_width(entry));
        EXPECT_EQ(header.height, platform::entry_height(entry));
        EXPECT_EQ(header.bit_depth, 8);
        EXPECT_EQ(header.colour_type, 6);  // RGBA
        // Decoding must also succeed and give four bytes per pixel.
        EXPECT_EQ(test::decode_png_rgba(image.png).size(), std::size_t{header.width} * header.height * 4);
    }
}

// The Windows build takes the group from icons/icon.ico; it must hold the very
// images that the Linux build embeds, in the same order.
TEST(ProgramResources, IcoFileHoldsTheSameImagesAsTheEmbeddedGroup) {
    const std::string ico = read_file(kRepository / "icons" / "icon.ico");
    const platform::ModuleResources& module = program_resources();
    // The ICO header is 6 bytes: a reserved zero, type 1 for icons, and the image count.
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(ico.substr(0, 4), std::string("\0\0\1\0", 4));
    // Only the low byte of the little-endian count is compared, enough for counts under 256.
    ASSERT_EQ(static_cast<std::uint8_t>(ico[4]), module.icon_images.size());
    for (std::size_t i = 0; i < module.icon_images.size(); ++i) {
        // Directory entries of 16 bytes follow the header, in the same order as the group.
        const std::size_t entry = 6 + 16 * i;
        const platform::IconGroupEntry& group_entry = module.icon_groups[0].entries[i];
        SCOPED_TRACE(i);
        // Raw width and height bytes are compared, so the 256-pixel entry must carry the same byte
        // in both.
        EXPECT_EQ(static_cast<std::uint8_t>(ico.at(entry)), group_entry.width);
        EXPECT_EQ(static_cast<std::uint8_t>(ico.at(entry + 1)), group_entry.height);
        const std::uint32_t size = read_u32(ico, entry + 8);
        const std::uint32_t offset = read_u32(ico, entry + 12);
        // Each image's bytes, taken by the directory's size and offset, must equal the embedded
        // PNG exactly; substr throws if the offset lies past the file's end.
        EXPECT_EQ(ico.substr(offset, size), module.icon_images[i].png);
    }
}

TEST(ProgramResources, VersionBlockNamesVelmoZeroFiveZeroByQuorbell) {
    const platform::VersionResource& version = program_resources().version;
    EXPECT_EQ(version.product_name, "Velmo");
    EXPECT_EQ(version.company_name, "quorbell");
    EXPECT_EQ(version.product_version_text, "0.5.0");
    EXPECT_EQ(version.file_version_text, "0.5.0");
    // The numeric versions are checked as four 16-bit parts alongside the text forms.
    EXPECT_EQ(version.product_version, (std::array<std::uint16_t, 4>{0, 5, 0, 0}));
    EXPECT_EQ(version.file_version, (std::array<std::uint16_t, 4>{0, 5, 0, 0}));
    EXPECT_EQ(version.language, 1033);
}

TEST(ProgramResources, ManifestAsksForCommonControlsSix) {
    const std::string_view manifest = program_resources().manifest;
    // The embedded manifest must equal the file in the source tree byte for byte, not merely
    // contain the two attributes checked below.
    EXPECT_EQ(manifest, read_file(kRepository / "resources" / "velmo.manifest"));
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\""), std::string_view::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string_view::npos);
}

// The resource script of the Windows build says the same as the embedded table.
TEST(ProgramResources, ResourceScriptAgreesWithTheEmbeddedTable) {
    // Each expected line is searched as a substring anywhere in the script, so order and
    // surrounding lines are not checked; the streamed text names the line that is missing.
    const std::string script = read_file(kRepository / "resources" / "velmo.rc");
    for (const char* line : {"LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US", "32512 ICON \"../icons/icon.ico\"",
                             "1 RT_MANIFEST \"velmo.manifest\"", "FILEVERSION 0,5,0,0",
                             "PRODUCTVERSION 0,5,0,0", "VALUE \"CompanyName\", \"quorbell\"",
                             "VALUE \"ProductName\", \"Velmo\"", "VALUE \"ProductVersion\", \"0.5.0\"",
                             "VALUE \"FileVersion\", \"0.5.0\"", "BLOCK \"040904b0\""}) {
        EXPECT_NE(script.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace velmo::resources
