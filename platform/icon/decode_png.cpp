#include "platform/icon/decode_png.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>

namespace velmo::platform {
namespace {

struct MemoryInput {
    std::string_view bytes;
    std::size_t offset = 0;
};

void read_from_memory(png_structp png, png_bytep out, std::size_t length) {
    auto& input = *static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input.bytes.size() - input.offset) {
        png_error(png, "PNG data ends early");
    }
    std::memcpy(out, input.bytes.data() + input.offset, length);
    input.offset += length;
}

// Failures give no image and no message: nothing is written anywhere.
[[noreturn]] void fail_silently(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore_warning(png_structp, png_const_charp) {}

// Owns libpng's read and info records.
class PngReader {
public:
    PngReader()
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail_silently, ignore_warning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }

    bool is_ready() const { return info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// libpng reports errors by a long jump back into this function, so it holds
// nothing that needs destroying; the pixels live in the caller's image.
bool read_bgra(const PngReader& reader, MemoryInput& input, BgraImage& image) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, &input, read_from_memory);
    // The IDAT chunks' CRC-32 already guards the compressed stream; zlib's
    // second checksum over the inflated bytes costs a tenth of the decode.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);

    // Any colour type and depth becomes 8-bit blue, green, red, alpha.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    const std::size_t row_bytes = std::size_t{image.width} * 4;
    if (png_get_rowbytes(png, info) != row_bytes) {
        return false;
    }
    image.pixels.resize(row_bytes * image.height);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t row = 0; row < image.height; ++row) {
            png_read_row(png, image.pixels.data() + row * row_bytes, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<BgraImage> decode_png_bgra(std::string_view png) {
    PngReader reader;
    if (!reader.is_ready()) {
        return std::nullopt;
    }
    MemoryInput input{png};
    BgraImage image;
    if (!read_bgra(reader, input, image)) {
        return std::nullopt;
    }
    return image;
}

}  // namespace velmo::platform
