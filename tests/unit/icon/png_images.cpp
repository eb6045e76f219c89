/*
 * Builds and reads PNG test images through libpng's simplified API, independently of the code
 * under test: rgba_png and solid_png encode packed 8-bit RGBA rows, and decode_png_rgba turns any
 * PNG libpng accepts into that same layout.
 */
#include "unit/icon/png_images.h"

#include <png.h>


namespace velmo::test {

std::string rgba_png(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This pass only measures the encoded size without writing; row stride 0 means rows are packed
    // at width * 4 bytes.
    png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
    std::string png(size, '\0');
    if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
        return {};
    }
    // The writing pass stores the length actually written in size, so the string is trimmed to it.
    png.resize(size);
    return png;
}

std::string solid_png(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                      std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {red, green, blue, alpha});
    }
    return rgba_png(width, height, pixels);
}

std::vector<std::uint8_t> decode_png_rgba(std::string_view png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        return {};
    }
    // Set after the header is read, this asks libpng to convert any input to 8-bit RGBA, so
    // PNG_IMAGE_SIZE gives width * height * 4 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

}  // namespace velmo::test
