#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/icon/bgra_image.h"
#include "platform/icon/icon_services.h"
#include "platform/icon/module_resources.h"

namespace velmo::platform {

// Settings of the icon services that the system would take from its display
// configuration.
struct IconServiceSettings {
    int icon_width = 32;
    int icon_height = 32;
};

// The icon and bitmap services over one module's resources, standing in for
// the system's. Icons are drawn from the module's icon groups (PNG images,
// decoded with libpng and scaled to the size asked for); their colour bitmaps
// hold 32-bit BGRA pixels and their masks are white where the pixel is fully
// transparent. Handles live in this object's tables until released. One
// object serves one thread at a time.
class ResourceIconServices final : public IconServices {
public:
    explicit ResourceIconServices(const ModuleResources& module, IconServiceSettings settings = {});

    int system_metric(SystemMetric metric) override;
    ModuleHandle own_module() override;
    IconHandle load_image(ModuleHandle module, std::uint16_t resource_id, ImageType type, int width,
                          int height, std::uint32_t flags) override;
    bool icon_info(IconHandle icon, IconInfo& info) override;
    DeviceContextHandle create_compatible_dc(DeviceContextHandle dc) override;
    int read_bitmap_bits(DeviceContextHandle dc, BitmapHandle bitmap, std::uint32_t first_line,
                         std::uint32_t lines, std::span<std::uint8_t> bits,
                         BitmapInfoHeader& header, std::uint32_t usage) override;
    bool delete_dc(DeviceContextHandle dc) override;
    bool delete_bitmap(BitmapHandle bitmap) override;
    bool destroy_icon(IconHandle icon) override;
    std::uint32_t last_error() override;

    // Test hook: icons, bitmaps and device contexts given out and not yet
    // released.
    std::size_t open_handle_count() const;

private:
    // Drawn pixels never change, so an icon and the bitmaps that icon_info
    // hands out share one buffer instead of copying it.
    using SharedPixels = std::shared_ptr<const std::vector<std::uint8_t>>;

    // A drawn icon: width x height BGRA pixels.
    struct Icon {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        SharedPixels bgra;
    };
    // A bitmap of an icon: its colour (the pixels as they are) or its
    // monochrome mask (white where a pixel is fully transparent, else black).
    struct Bitmap {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        SharedPixels bgra;
        bool mask = false;
    };

    std::uintptr_t next_handle();

    const ModuleResources& module_;
    IconServiceSettings settings_;
    std::uintptr_t last_handle_ = 0;
    std::map<std::uintptr_t, Icon> icons_;
    std::map<std::uintptr_t, Bitmap> bitmaps_;
    std::set<std::uintptr_t> device_contexts_;
};

}  // namespace velmo::platform
