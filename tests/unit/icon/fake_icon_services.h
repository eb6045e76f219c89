#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/icon/icon_services.h"

namespace velmo::test {

// Scripted icon and bitmap services. Every call is logged by name; every
// handle given out is tracked until released, and a release of a handle that
// is not open is counted as a fault.
class FakeIconServices final : public platform::IconServices {
public:
    enum class Handed { valid, null, invalid };

    // The script; the defaults give a 32 x 32 icon whose colour bitmap yields
    // `colour_pixels` and whose mask yields `mask_pixels`.
    int metric_width = 32;
    int metric_height = 32;
    bool has_module = true;
    Handed loaded_icon = Handed::valid;
    bool icon_info_fails = false;
    std::uint32_t icon_info_error = 1414;
    Handed colour_bitmap = Handed::valid;
    Handed mask_bitmap = Handed::valid;
    std::vector<std::uint8_t> colour_pixels;
    std::vector<std::uint8_t> mask_pixels;
    std::optional<int> colour_lines_copied;  // empty: every line asked for
    std::optional<int> mask_lines_copied;
    std::uint32_t short_copy_error = 0;      // last error after a short copy

    // What happened.
    std::vector<std::string> calls;
    std::vector<platform::BitmapInfoHeader> headers_seen;
    int bad_releases = 0;
    std::size_t open_handle_count() const { return open_.size(); }
    std::vector<std::string> release_calls() const;

    int system_metric(platform::SystemMetric metric) override;
    platform::ModuleHandle own_module() override;
    platform::IconHandle load_image(platform::ModuleHandle module, std::uint16_t resource_id,
                                    platform::ImageType type, int width, int height,
                                    std::uint32_t flags) override;
    bool icon_info(platform::IconHandle icon, platform::IconInfo& info) override;
    platform::DeviceContextHandle create_compatible_dc(platform::DeviceContextHandle dc) override;
    int read_bitmap_bits(platform::DeviceContextHandle dc, platform::BitmapHandle bitmap,
                         std::uint32_t first_line, std::uint32_t lines,
                         std::span<std::uint8_t> bits, platform::BitmapInfoHeader& header,
                         std::uint32_t usage) override;
    bool delete_dc(platform::DeviceContextHandle dc) override;
    bool delete_bitmap(platform::BitmapHandle bitmap) override;
    bool destroy_icon(platform::IconHandle icon) override;
    std::uint32_t last_error() override { return last_error_; }

private:
    std::uintptr_t hand_out(Handed state);
    bool release(std::uintptr_t handle);
    std::string bitmap_name(platform::BitmapHandle bitmap) const;

    std::uintptr_t last_handle_ = 0x100;
    std::set<std::uintptr_t> open_;
    platform::BitmapHandle colour_;
    platform::BitmapHandle mask_;
    std::uint32_t last_error_ = 0;
};

}  // namespace velmo::test
