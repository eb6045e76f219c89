/*
 * Serves icon, bitmap and device-context handles from one module's resources, each kind in its own
 * table. load_image finds the icon group, picks an entry, decodes its PNG and scales it to the
 * asked size. icon_info hands out a colour bitmap and a mask bitmap that share the icon's pixels,
 * and read_bitmap_bits copies those pixels into a caller buffer through a context from
 * create_compatible_dc. A failing call records a system error code for the thread and answers
 * null, false or 0.
 */
#include "platform/icon/resource_icon_services.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/icon/choose_icon_entry.h"
#include "platform/icon/decode_png.h"
#include "platform/icon/last_error.h"
#include "platform/icon/scale_image.h"
#include "platform/icon/win32_error_codes.h"

namespace velmo::platform {
namespace {

// A linear search where the first group with that id wins; its language is not compared.
const IconGroupResource* find_group(const ModuleResources& module, std::uint16_t id) {
    for (const IconGroupResource& group : module.icon_groups) {
        if (group.id == id) {
            return &group;
        }
    }
    return nullptr;
}

const IconImageResource* find_image(const ModuleResources& module, std::uint16_t id) {
    for (const IconImageResource& image : module.icon_images) {
        if (image.id == id) {
            return &image;
        }
    }
    return nullptr;
}

// Accepts only the one format the copy loop writes: a 40-byte header, top-down rows (negative
// height), one plane, 32-bit uncompressed pixels and RGB colour usage.
bool header_is_supported(const BitmapInfoHeader& header, std::uint32_t usage) {
    return header.size == kBitmapInfoHeaderSize && header.width > 0 && header.height < 0 &&
           header.planes == 1 && header.bits_per_pixel == 32 &&
           header.compression == kCompressionRgb && usage == kDibRgbColours;
}

}  // namespace

ResourceIconServices::ResourceIconServices(const ModuleResources& module, IconServiceSettings settings)
    : module_(module), settings_(settings) {}

int ResourceIconServices::system_metric(SystemMetric metric) {
    switch (metric) {
        case SystemMetric::icon_width:
            return settings_.icon_width;
        case SystemMetric::icon_height:
            return settings_.icon_height;
    }
    return 0;
}

// A module handle is the address of the module's image, as on the system.
ModuleHandle ResourceIconServices::own_module() {
    // Two services objects over the same ModuleResources answer the same module handle, and
    // load_image accepts only that value.
    return ModuleHandle{reinterpret_cast<std::uintptr_t>(&module_)};
}

IconHandle ResourceIconServices::load_image(ModuleHandle module, std::uint16_t resource_id,
                                            ImageType type, int width, int height,
                                            std::uint32_t flags) {
    if (module != own_module()) {
        set_thread_last_error(kErrorInvalidHandle);
        return {};
    }
    if (width <= 0 || height <= 0 || flags != kLoadDefaultColour) {
        set_thread_last_error(kErrorInvalidParameter);
        return {};
    }
    // Only icons are served; any other type fails with resource-type-not-found without a lookup.
    const IconGroupResource* group = type == ImageType::icon ? find_group(module_, resource_id) : nullptr;
    if (group == nullptr) {
        set_thread_last_error(type == ImageType::icon ? kErrorResourceNameNotFound
                                                      : kErrorResourceTypeNotFound);
        return {};
    }
    const auto wanted_width = static_cast<std::uint32_t>(width);
    const auto wanted_height = static_cast<std::uint32_t>(height);
    const std::optional<std::size_t> entry = choose_icon_entry(group->entries, wanted_width, wanted_height);
    // An empty group gives no entry. An entry whose icon_id names no image fails the same way,
    // with name-not-found.
    const IconImageResource* image = entry ? find_image(module_, group->entries[*entry].icon_id) : nullptr;
    if (image == nullptr) {
        set_thread_last_error(kErrorResourceNameNotFound);
        return {};
    }
    std::optional<BgraImage> decoded = decode_png_bgra(image->png);
    if (!decoded) {
        set_thread_last_error(kErrorInvalidData);
        return {};
    }
    // The chosen entry is resampled to exactly the asked size: a 48x48 entry asked at 32x32 comes
    // back 32x32. A decoded image already of that size is moved through without a copy.
    BgraImage drawn = scale_image(std::move(*decoded), wanted_width, wanted_height);
    Icon icon{.width = drawn.width,
              .height = drawn.height,
              .bgra = std::make_shared<const std::vector<std::uint8_t>>(std::move(drawn.pixels))};
    const std::uintptr_t handle = next_handle();
    icons_.emplace(handle, std::move(icon));
    return IconHandle{handle};
}

bool ResourceIconServices::icon_info(IconHandle icon, IconInfo& info) {
    const auto found = icons_.find(icon.value);
    if (found == icons_.end()) {
        set_thread_last_error(kErrorInvalidIconHandle);
        return false;
    }
    // The bitmaps handed out live on when the icon is destroyed.
    const Icon& drawn = found->second;
    // Each call adds two new bitmaps that point at the icon's pixel buffer. Only the mask flag
    // differs, and the mask is turned into black and white when it is read.
    const std::uintptr_t colour = next_handle();
    bitmaps_.emplace(colour, Bitmap{drawn.width, drawn.height, drawn.bgra, false});
    const std::uintptr_t mask = next_handle();
    bitmaps_.emplace(mask, Bitmap{drawn.width, drawn.height, drawn.bgra, true});
    // The hotspot is the centre rounded down: a 33x33 icon gives 16,16.
    info = IconInfo{.is_icon = true,
                    .hotspot_x = drawn.width / 2,
                    .hotspot_y = drawn.height / 2,
                    .mask = BitmapHandle{mask},
                    .colour = BitmapHandle{colour}};
    return true;
}

DeviceContextHandle ResourceIconServices::create_compatible_dc(DeviceContextHandle dc) {
    // Null stands for the screen; any other value must be a context this object gave out.
    if (!dc.is_null() && !device_contexts_.contains(dc.value)) {
        set_thread_last_error(kErrorInvalidHandle);
        return {};
    }
    const std::uintptr_t handle = next_handle();
    device_contexts_.insert(handle);
    return DeviceContextHandle{handle};
}

int ResourceIconServices::read_bitmap_bits(DeviceContextHandle dc, BitmapHandle bitmap,
                                           std::uint32_t first_line, std::uint32_t lines,
                                           std::span<std::uint8_t> bits, BitmapInfoHeader& header,
                                           std::uint32_t usage) {
    const auto found = bitmaps_.find(bitmap.value);
    if (!device_contexts_.contains(dc.value) || found == bitmaps_.end()) {
        set_thread_last_error(kErrorInvalidHandle);
        return 0;
    }
    if (!header_is_supported(header, usage)) {
        set_thread_last_error(kErrorInvalidParameter);
        return 0;
    }
    // The header's width, not the bitmap's, sets the output stride: a header width of 16 gives
    // 64-byte rows in `bits`.
    const auto row_pixels = static_cast<std::uint32_t>(header.width);
    const std::size_t row_bytes = std::size_t{row_pixels} * 4;
    // The buffer is measured in whole rows: with 64-byte rows, 200 bytes hold 3, so asking for 4
    // lines fails.
    if (bits.size() / row_bytes < lines) {
        set_thread_last_error(kErrorInsufficientBuffer);
        return 0;
    }
    const Bitmap& source = found->second;
    const std::uint32_t copied = first_line >= source.height ? 0 : std::min(lines, source.height - first_line);
    // When the header is wider than the bitmap, the bytes past the bitmap's width in each output
    // row keep what the caller put there.
    const std::uint32_t copied_width = std::min(row_pixels, source.width);
    const std::vector<std::uint8_t>& pixels = *source.bgra;
    if (copied > 0 && !source.mask && copied_width == row_pixels && copied_width == source.width) {
        // Rows of the same width lie back to back on both sides: one copy.
        std::copy_n(&pixels[std::size_t{first_line} * row_bytes], std::size_t{copied} * row_bytes, bits.begin());
        return static_cast<int>(copied);
    }
    for (std::uint32_t row = 0; row < copied; ++row) {
        const std::uint8_t* in = &pixels[(std::size_t{first_line} + row) * source.width * 4];
        std::uint8_t* out = &bits[row * row_bytes];
        if (source.mask) {
            // A monochrome bitmap has two colours: black and white.
            for (std::uint32_t x = 0; x < copied_width; ++x, in += 4, out += 4) {
                // Only a fully transparent pixel becomes white; alpha 1 to 255 gives black.
                const std::uint8_t level = in[3] == 0 ? 0xFF : 0x00;
                out[0] = level;
                out[1] = level;
                out[2] = level;
                out[3] = 0;
            }
        } else {
            std::copy_n(in, std::size_t{copied_width} * 4, out);
        }
    }
    return static_cast<int>(copied);
}

bool ResourceIconServices::delete_dc(DeviceContextHandle dc) {
    // erase answers how many entries it removed, so releasing the same handle a second time fails
    // with invalid-handle.
    if (device_contexts_.erase(dc.value) == 0) {
        set_thread_last_error(kErrorInvalidHandle);
        return false;
    }
    return true;
}

bool ResourceIconServices::delete_bitmap(BitmapHandle bitmap) {
    if (bitmaps_.erase(bitmap.value) == 0) {
        set_thread_last_error(kErrorInvalidHandle);
        return false;
    }
    return true;
}

bool ResourceIconServices::destroy_icon(IconHandle icon) {
    if (icons_.erase(icon.value) == 0) {
        set_thread_last_error(kErrorInvalidIconHandle);
        return false;
    }
    return true;
}

// Reads the thread-wide record, so it also shows errors set by other services objects on this
// thread.
std::uint32_t ResourceIconServices::last_error() { return thread_last_error(); }

std::size_t ResourceIconServices::open_handle_count() const {
    // A bitmap from icon_info counts apart from its icon: one load_image followed by one icon_info
    // leaves three open.
    return icons_.size() + bitmaps_.size() + device_contexts_.size();
}

// The pre-increment starts at 1, so no handle is null. Values are never reused, and one counter
// feeds all three tables, so a handle of one kind is never found in another's table.
std::uintptr_t ResourceIconServices::next_handle() { return ++last_handle_; }

}  // namespace velmo::platform
