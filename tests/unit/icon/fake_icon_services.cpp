/*
 * Scripts the icon services interface for tests: each call appends a readable entry to calls, and
 * the public fields set before a call decide what it answers. Handles come from hand_out, which
 * numbers valid ones upward from 0x101 and keeps them in open_ until delete_dc, delete_bitmap or
 * destroy_icon removes them through release, so open_handle_count and bad_releases expose leaks
 * and double releases. icon_info must run before read_bitmap_bits can succeed, because only the
 * colour and mask handles it last handed out are readable. last_error is written only on failures
 * and after a scripted short copy, and is never cleared on success.
 */
#include "unit/icon/fake_icon_services.h"

#include <algorithm>

namespace velmo::test {

using namespace platform;

// Keeps the release calls in the order they were made, with their arguments as logged, e.g.
// "delete_bitmap(colour)"; every other call is dropped.
std::vector<std::string> FakeIconServices::release_calls() const {
    std::vector<std::string> releases;
    for (const std::string& call : calls) {
        if (call.starts_with("delete_") || call.starts_with("destroy_")) {
            releases.push_back(call);
        }
    }
    return releases;
}

int FakeIconServices::system_metric(SystemMetric metric) {
    calls.push_back("system_metric(" + std::to_string(static_cast<int>(metric)) + ")");
    // Any metric other than icon_width answers metric_height.
    return metric == SystemMetric::icon_width ? metric_width : metric_height;
}

ModuleHandle FakeIconServices::own_module() {
    calls.push_back("own_module");
    // The returned value is not put in open_, so it is never expected to be released.
    return has_module ? ModuleHandle{0x400000} : ModuleHandle{};
}

IconHandle FakeIconServices::load_image(ModuleHandle module, std::uint16_t resource_id,
                                        ImageType type, int width, int height,
                                        std::uint32_t flags) {
    calls.push_back("load_image(" + std::to_string(module.value) + ", " +
                    std::to_string(resource_id) + ", type " +
                    std::to_string(static_cast<int>(type)) + ", " + std::to_string(width) + "x" +
                    std::to_string(height) + ", flags " + std::to_string(flags) + ")");
    // The arguments are only logged: module, id, size and flags never change the result, which
    // loaded_icon alone decides.
    return IconHandle{hand_out(loaded_icon)};
}

bool FakeIconServices::icon_info(IconHandle icon, IconInfo& info) {
    calls.push_back("icon_info");
    // Fails for a scripted failure or for an icon that is not open, including one already
    // destroyed or one handed out as null or invalid.
    if (icon_info_fails || !open_.contains(icon.value)) {
        last_error_ = icon_info_error;
        return false;
    }
    // Each successful call hands out two fresh bitmap handles and overwrites colour_ and mask_, so
    // bitmaps from an earlier call become "unknown" here and in bitmap_name while still counting
    // as open.
    colour_ = BitmapHandle{hand_out(colour_bitmap)};
    mask_ = BitmapHandle{hand_out(mask_bitmap)};
    // The hotspot is fixed at 16,16 whatever size was loaded.
    info = IconInfo{.is_icon = true, .hotspot_x = 16, .hotspot_y = 16, .mask = mask_, .colour = colour_};
    return true;
}

DeviceContextHandle FakeIconServices::create_compatible_dc(DeviceContextHandle dc) {
    // The log records only whether a null device context was passed.
    calls.push_back(dc.is_null() ? "create_compatible_dc(screen)" : "create_compatible_dc(other)");
    return DeviceContextHandle{hand_out(Handed::valid)};
}

int FakeIconServices::read_bitmap_bits(DeviceContextHandle dc, BitmapHandle bitmap,
                                       std::uint32_t first_line, std::uint32_t lines,
                                       std::span<std::uint8_t> bits, BitmapInfoHeader& header,
                                       std::uint32_t usage) {
    calls.push_back("read_bitmap_bits(" + bitmap_name(bitmap) + ", from " +
                    std::to_string(first_line) + ", " + std::to_string(lines) + " lines, usage " +
                    std::to_string(usage) + ")");
    // The header is recorded before any check, so failed reads also appear in headers_seen.
    headers_seen.push_back(header);
    // The validity test keeps a null or invalid handle from matching colour_ or mask_ when those
    // were scripted as null or invalid.
    const bool is_colour = bitmap.is_valid() && bitmap == colour_;
    const bool is_mask = bitmap.is_valid() && bitmap == mask_;
    // A released bitmap fails here even while it is still the current colour_ or mask_.
    if (!open_.contains(dc.value) || !(is_colour || is_mask) || !open_.contains(bitmap.value)) {
        last_error_ = 6;
        return 0;
    }
    const std::vector<std::uint8_t>& source = is_colour ? colour_pixels : mask_pixels;
    // Copies at most the buffer's size from the start of the scripted pixels, ignoring first_line
    // and the header; a short buffer truncates silently and a longer one keeps its tail.
    std::copy_n(source.begin(), std::min(source.size(), bits.size()), bits.begin());
    const std::optional<int> short_copy = is_colour ? colour_lines_copied : mask_lines_copied;
    // A scripted short copy still fills the buffer and returns its count, which may be zero or
    // more than lines; short_copy_error may itself be 0.
    if (short_copy) {
        last_error_ = short_copy_error;
        return *short_copy;
    }
    // Otherwise every line asked for counts as copied.
    return static_cast<int>(lines);
}

bool FakeIconServices::delete_dc(DeviceContextHandle dc) {
    calls.push_back("delete_dc");
    return release(dc.value);
}

bool FakeIconServices::delete_bitmap(BitmapHandle bitmap) {
    calls.push_back("delete_bitmap(" + bitmap_name(bitmap) + ")");
    return release(bitmap.value);
}

bool FakeIconServices::destroy_icon(IconHandle icon) {
    calls.push_back("destroy_icon");
    return release(icon.value);
}

// Null and invalid handles are not tracked, so releasing one later counts as a bad release; valid
// numbers are never reused.
std::uintptr_t FakeIconServices::hand_out(Handed state) {
    switch (state) {
        case Handed::null:
            return 0;
        case Handed::invalid:
            return kInvalidHandleValue;
        case Handed::valid:
            break;
    }
    open_.insert(++last_handle_);
    return last_handle_;
}

bool FakeIconServices::release(std::uintptr_t handle) {
    // All handle kinds share open_, so a device context handle given to delete_bitmap is released
    // without complaint; only a handle that is not open at all fails.
    if (open_.erase(handle) == 0) {
        ++bad_releases;
        last_error_ = 6;
        return false;
    }
    return true;
}

// Null is tested before validity so the two non-valid cases log differently.
std::string FakeIconServices::bitmap_name(BitmapHandle bitmap) const {
    if (bitmap.is_null()) {
        return "null";
    }
    if (!bitmap.is_valid()) {
        return "invalid";
    }
    if (bitmap == colour_) {
        return "colour";
    }
    return bitmap == mask_ ? "mask" : "unknown";
}

}  // namespace velmo::test
