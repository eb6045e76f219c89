/*
 * Decodes one complete Brotli stream by feeding the stored bytes to the library decoder in
 * window-sized slices and appending each window of output to a growing vector. The decoder
 * instance is held by a unique_ptr whose deleter destroys it, so every return path releases it,
 * including the failure returns inside the loop.
 */
#include "context/assets/brotli_stream.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace velmo::context {
namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_brotli_stream(std::span<const std::uint8_t> stored) {
    const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    std::vector<std::uint8_t> output;
    output.reserve(stored.size());
    std::array<std::uint8_t, kBrotliWindowBytes> window{};

    std::span<const std::uint8_t> unread = stored;
    const std::uint8_t* next_in = nullptr;
    std::size_t available_in = 0;
    for (;;) {
        // Input is refilled only once the decoder has consumed the previous slice; for example,
        // 10000 stored bytes go in as slices of 4096, 4096 and 1808.
        if (available_in == 0 && !unread.empty()) {
            const std::size_t take = std::min(unread.size(), kBrotliWindowBytes);
            next_in = unread.data();
            available_in = take;
            unread = unread.subspan(take);
        }
        std::uint8_t* next_out = window.data();
        std::size_t available_out = window.size();
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // Whatever the decoder wrote into the window, possibly nothing, is appended before the
        // result is examined, so the output of a NEEDS_MORE_OUTPUT pass is kept and the window can
        // be reused on the next pass.
        output.insert(output.end(), window.data(), next_out);

        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                if (available_in != 0 || !unread.empty()) return std::nullopt;  // bytes after the stream
                return output;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                if (available_in == 0 && unread.empty()) return std::nullopt;  // truncated
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace velmo::context
