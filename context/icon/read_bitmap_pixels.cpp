/*
 * Copies a bitmap's pixels into a new 32-bit top-down buffer through a temporary device context.
 * It returns a WindowsError when fewer scan lines than the height were copied.
 */
#include "context/icon/read_bitmap_pixels.h"

#include <cstddef>
#include <string>

namespace velmo::context {

using platform::BitmapInfoHeader;
using platform::DeviceContextHandle;
using platform::WindowsError;

BitmapPixels read_bitmap_pixels(platform::IconServices& system, platform::BitmapHandle bitmap,
                                std::uint32_t width, std::uint32_t height) {
    // The byte count width × height × 4 is computed in size_t; for example, 32 × 32 gives 4096
    // bytes.
    std::vector<std::uint8_t> buffer(std::size_t{width} * height * 4, 0);
    BitmapInfoHeader header{.size = platform::kBitmapInfoHeaderSize,
                            .width = static_cast<std::int32_t>(width),
                            .height = -static_cast<std::int32_t>(height),
                            .planes = 1,
                            .bits_per_pixel = 32,
                            .compression = platform::kCompressionRgb};
    const DeviceContextHandle dc = system.create_compatible_dc(DeviceContextHandle{});
    const int copied =
        system.read_bitmap_bits(dc, bitmap, 0, height, buffer, header, platform::kDibRgbColours);
    if (copied == static_cast<std::int32_t>(height)) {
        system.delete_dc(dc);
        return buffer;
    }
    std::string message = "GetDIBits copied " + std::to_string(copied) + " of " +
                          std::to_string(height) + " scan lines";
    const std::uint32_t last_error = system.last_error();
    // A non-zero system error code is used when set; only when it is zero does the scan-line count
    // message become the error text.
    WindowsError error = last_error != 0
                             ? WindowsError{platform::hresult_from_win32(last_error), std::nullopt}
                             : WindowsError{platform::kHresultUnspecifiedFailure, std::move(message)};
    system.delete_dc(dc);
    return error;
}

}  // namespace velmo::context
