/*
 * Loads the program's own icon at the system icon size and converts it to an RGBA AppIcon. It
 * queries the size metrics, gets the own module, loads the icon and fetches its colour and mask
 * bitmaps. It then reads the colour pixels, takes alpha from the mask when the colour pixels have
 * none, and reorders the bytes from BGRA to RGBA. Each failure returns no icon after releasing the
 * handles obtained so far, and each error built on the way goes to a no-op.
 */
#include "context/icon/default_window_icon.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <variant>

#include "context/icon/read_bitmap_pixels.h"
#include "platform/icon/resource_icon_services.h"
#include "platform/icon/win32_error_codes.h"
#include "platform/icon/windows_error.h"
#include "resources/program_resources.h"

namespace velmo::context {
namespace {

using platform::IconServices;
using platform::WindowsError;

constexpr std::uint32_t kFallbackIconSide = 32;

// A non-positive metric, for example 0, falls back to 32 pixels.
std::uint32_t icon_side(int metric) {
    return metric > 0 ? static_cast<std::uint32_t>(metric) : kFallbackIconSide;
}

// Errors of this step are never reported: the icon is simply absent.
void drop(WindowsError) {}

// Releases the bitmaps of the icon information, then the icon.
void release(IconServices& system, const platform::IconInfo& info, platform::IconHandle icon) {
    // The colour bitmap is deleted without a check because callers reach this only after
    // confirming it is valid.
    system.delete_bitmap(info.colour);
    if (info.mask.is_valid()) {
        system.delete_bitmap(info.mask);
    }
    system.destroy_icon(icon);
}

// The pixel loops take spans: through a vector, every byte store could alias
// the vector's own bounds, which would then be reloaded on every pixel.
std::size_t whole_pixels(std::span<const std::uint8_t> buffer) { return buffer.size() / 4; }

// Counts whole pixels only, so trailing bytes that do not fill a pixel are ignored. An icon whose
// alpha bytes are all zero carries its transparency only in the mask.
bool every_alpha_is_zero(std::span<const std::uint8_t> bgra) {
    const std::size_t count = whole_pixels(bgra);
    for (std::size_t i = 0; i < count; ++i) {
        if (bgra[i * 4 + 3] != 0) {
            return false;
        }
    }
    return true;
}

// Opaque where the mask's pixel is black, transparent elsewhere.
void take_alpha_from_mask(std::span<std::uint8_t> colour, std::span<const std::uint8_t> mask) {
    const std::size_t count = std::min(whole_pixels(colour), whole_pixels(mask));
    for (std::size_t i = 0; i < count; ++i) {
        // Reads only the first byte of each mask pixel: 0 (black) gives 0xFF, anything else gives
        // 0x00.
        colour[i * 4 + 3] = mask[i * 4] == 0 ? 0xFF : 0x00;
    }
}

void swap_red_and_blue(std::span<std::uint8_t> pixels) {
    const std::size_t count = whole_pixels(pixels);
    for (std::size_t i = 0; i < count; ++i) {
        // The bitmap reads give blue, green, red, alpha; exchanging bytes 0 and 2 gives the red,
        // green, blue, alpha order that AppIcon uses.
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
    }
}

}  // namespace

std::optional<AppIcon> load_default_window_icon() {
    platform::ResourceIconServices system{resources::program_resources()};
    return load_default_window_icon(system);
}

std::optional<AppIcon> load_default_window_icon(IconServices& system) {
    const int metric_width = system.system_metric(platform::SystemMetric::icon_width);
    const int metric_height = system.system_metric(platform::SystemMetric::icon_height);
    const std::uint32_t width = icon_side(metric_width);
    const std::uint32_t height = icon_side(metric_height);

    const platform::ModuleHandle module = system.own_module();
    // Nothing has been obtained yet, so there is nothing to release.
    if (module.is_null()) {
        return std::nullopt;
    }

    const platform::IconHandle icon =
        system.load_image(module, resources::kIconGroupId, platform::ImageType::icon,
                          static_cast<int>(width), static_cast<int>(height), platform::kLoadDefaultColour);
    if (!icon.is_valid()) {
        return std::nullopt;
    }

    platform::IconInfo info{};
    if (!system.icon_info(icon, info)) {
        // Only the icon exists at this point; its bitmaps were never obtained.
        drop(WindowsError{platform::hresult_from_win32(system.last_error()), std::nullopt});
        system.destroy_icon(icon);
        return std::nullopt;
    }

    // With no colour bitmap there are no 32-bit pixels to read, but the mask may still exist and
    // must be deleted.
    if (!info.colour.is_valid()) {
        drop(WindowsError{platform::hresult_from_win32(platform::kErrorNotSupported),
                          "monochrome icons are not supported"});
        if (info.mask.is_valid()) {
            system.delete_bitmap(info.mask);
        }
        system.destroy_icon(icon);
        return std::nullopt;
    }

    BitmapPixels colour = read_bitmap_pixels(system, info.colour, width, height);
    if (auto* error = std::get_if<WindowsError>(&colour)) {
        drop(std::move(*error));
        release(system, info, icon);
        return std::nullopt;
    }
    std::vector<std::uint8_t>& rgba = std::get<std::vector<std::uint8_t>>(colour);

    // Alpha is taken from the mask only when the colour pixels have none, so icons with real alpha
    // keep it.
    if (every_alpha_is_zero(rgba)) {
        // The mask handle goes in unchecked: a bad one fails the read.
        BitmapPixels mask = read_bitmap_pixels(system, info.mask, width, height);
        if (auto* error = std::get_if<WindowsError>(&mask)) {
            drop(std::move(*error));
            release(system, info, icon);
            return std::nullopt;
        }
        take_alpha_from_mask(rgba, std::get<std::vector<std::uint8_t>>(mask));
    }

    // Reached only after every read succeeded; the bitmaps and icon are released once, here.
    swap_red_and_blue(rgba);
    release(system, info, icon);
    return AppIcon{.rgba = std::move(rgba), .width = width, .height = height};
}

}  // namespace velmo::context
