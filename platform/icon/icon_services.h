#pragma once

#include <cstdint>
#include <span>

#include "platform/icon/handles.h"

namespace velmo::platform {

// The system metrics that the icon services answer (SM_CXICON, SM_CYICON).
enum class SystemMetric : int { icon_width = 11, icon_height = 12 };

// The image kinds of the image loader (IMAGE_BITMAP, IMAGE_ICON, IMAGE_CURSOR).
enum class ImageType : std::uint32_t { bitmap = 0, icon = 1, cursor = 2 };

// Load flags of the image loader; 0 is the default colour mode.
inline constexpr std::uint32_t kLoadDefaultColour = 0;

// What the icon-information query reports. The two bitmaps are new handles
// that the caller deletes; the colour bitmap is null for a monochrome icon.
struct IconInfo {
    bool is_icon = false;
    std::uint32_t hotspot_x = 0;
    std::uint32_t hotspot_y = 0;
    BitmapHandle mask;
    BitmapHandle colour;
};

// The bitmap information header that describes the pixel format wanted from
// read_bitmap_bits (BITMAPINFOHEADER).
struct BitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows top first
    std::uint16_t planes = 0;
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t image_size = 0;
    std::int32_t x_pixels_per_metre = 0;
    std::int32_t y_pixels_per_metre = 0;
    std::uint32_t colours_used = 0;
    std::uint32_t colours_important = 0;
};

inline constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr std::uint32_t kCompressionRgb = 0;  // BI_RGB
inline constexpr std::uint32_t kDibRgbColours = 0;   // DIB_RGB_COLORS

// The icon and bitmap services of the system, as the default window icon step
// uses them. Each method mirrors one system call; a failing call sets the
// thread's last error (read back with last_error) unless noted. Tests replace
// the whole layer.
class IconServices {
public:
    virtual ~IconServices() = default;

    // GetSystemMetrics: the metric's value; may be 0 or negative.
    virtual int system_metric(SystemMetric metric) = 0;

    // GetModuleHandleW of no name: the program's own module, or null.
    virtual ModuleHandle own_module() = 0;

    // LoadImageW with an integer resource name: a new icon handle drawn at
    // width x height from the module's icon group, or null.
    virtual IconHandle load_image(ModuleHandle module, std::uint16_t resource_id, ImageType type,
                                  int width, int height, std::uint32_t flags) = 0;

    // GetIconInfo: fills `info` and answers true, or answers false.
    virtual bool icon_info(IconHandle icon, IconInfo& info) = 0;

    // CreateCompatibleDC: a new memory device context compatible with `dc`
    // (null: with the screen), or null.
    virtual DeviceContextHandle create_compatible_dc(DeviceContextHandle dc) = 0;

    // GetDIBits with a pixel buffer: copies up to `lines` scan lines from
    // `first_line` of the bitmap into `bits` in the format that `header`
    // describes, and answers the number of lines copied (0 on failure).
    // `bits` must hold `lines` rows of that format.
    virtual int read_bitmap_bits(DeviceContextHandle dc, BitmapHandle bitmap,
                                 std::uint32_t first_line, std::uint32_t lines,
                                 std::span<std::uint8_t> bits, BitmapInfoHeader& header,
                                 std::uint32_t usage) = 0;

    // DeleteDC, DeleteObject, DestroyIcon: true when the handle was released.
    virtual bool delete_dc(DeviceContextHandle dc) = 0;
    virtual bool delete_bitmap(BitmapHandle bitmap) = 0;
    virtual bool destroy_icon(IconHandle icon) = 0;

    // GetLastError: the calling thread's last error code.
    virtual std::uint32_t last_error() = 0;
};

}  // namespace velmo::platform
