/*
 * Builds inputs for the Brotli decoder tests: a complete stream from libbrotlienc, the raw bytes
 * of a text, and a reproducible text that compresses poorly.
 */
#include "unit/assets/brotli_fixture.h"

#include <brotli/encode.h>

#include <stdexcept>

namespace velmo::test {

std::vector<std::uint8_t> brotli_compress(std::string_view text) {
    // The buffer is the encoder's worst-case bound plus slack. size goes in as the capacity and
    // comes back as the written length, which resize then trims to.
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               text.size(), reinterpret_cast<const std::uint8_t*>(text.data()),
                               &size, out.data())) {
        throw std::runtime_error("brotli encoder failed");
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::string noisy_text(std::size_t size) {
    std::string text(size, '\0');
    // The fixed seed makes every run produce the same text.
    std::uint32_t state = 0x12345678;
    for (char& c : text) {
        // A linear congruential step that wraps modulo 2^32 through uint32_t arithmetic; only the
        // top eight bits are kept as each character.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return text;
}

}  // namespace velmo::test
