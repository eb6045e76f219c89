/*
 * Checks that decode_brotli_stream returns the exact original bytes for complete streams made by
 * the fixture's encoder. It must return an empty optional, never partial output, for truncated or
 * corrupted input and for input with any bytes after the end of the stream. Sizes are chosen
 * relative to kBrotliWindowBytes so that inputs spanning several windows are covered.
 */
#include "context/assets/brotli_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/assets/brotli_fixture.h"

namespace velmo::context {
namespace {

using test::brotli_compress;
using test::bytes_of;

class CompleteStream : public ::testing::TestWithParam<std::string> {};

TEST_P(CompleteStream, DecodesToTheOriginal) {
    const std::string& text = GetParam();
    const auto decoded = decode_brotli_stream(brotli_compress(text));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, bytes_of(text));
}

// The empty string must decode to zero bytes. The noisy text, three windows plus 17 bytes, keeps
// its stored size above one window and ends partway into a window.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompleteStream,
    ::testing::Values(std::string(), std::string("<!doctype html><p>hello</p>"),
                      // Far larger decoded than stored: the buffer grows.
                      std::string(100000, 'a'),
                      // Stored size above one input window.
                      test::noisy_text(3 * kBrotliWindowBytes + 17)));

TEST(BrotliStream, TruncatedStreamIsAbsent) {
    const std::vector<std::uint8_t> stream = brotli_compress(test::noisy_text(10000));
    // Cut points are nothing, one byte, half, and all but the last byte. The last one catches a
    // decoder that accepts input which simply ran out before the stream finished.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, stream.size() / 2, stream.size() - 1}) {
        const std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(kept));
        EXPECT_FALSE(decode_brotli_stream(cut).has_value()) << "kept " << kept;
    }
}

TEST(BrotliStream, MalformedStreamIsAbsent) {
    EXPECT_FALSE(decode_brotli_stream(bytes_of("this is not brotli at all")).has_value());
    // Starts with a window-size code that RFC 7932 reserves.
    EXPECT_FALSE(decode_brotli_stream(std::vector<std::uint8_t>{0x11, 0x00}).has_value());
    std::vector<std::uint8_t> corrupted = brotli_compress(std::string(5000, 'x') + "tail");
    // Every odd-indexed byte is flipped and byte 0 is left alone, so the damage starts after the
    // first byte.
    for (std::size_t i = 1; i < corrupted.size(); i += 2) corrupted[i] ^= 0xa5;
    EXPECT_FALSE(decode_brotli_stream(corrupted).has_value());
}

// Anything after a finished stream must make the whole input absent: a single zero byte, a second
// complete stream, or zeros stretching more than two windows past the end.
TEST(BrotliStream, BytesAfterTheStreamMakeItAbsent) {
    const std::vector<std::uint8_t> stream = brotli_compress("complete file");
    std::vector<std::uint8_t> one_extra = stream;
    one_extra.push_back(0);
    EXPECT_FALSE(decode_brotli_stream(one_extra).has_value());

    std::vector<std::uint8_t> two_streams = stream;
    two_streams.insert(two_streams.end(), stream.begin(), stream.end());
    EXPECT_FALSE(decode_brotli_stream(two_streams).has_value());

    // Extra bytes beyond the first input window are seen too.
    std::vector<std::uint8_t> far_extra = stream;
    far_extra.resize(stream.size() + 2 * kBrotliWindowBytes, 0);
    EXPECT_FALSE(decode_brotli_stream(far_extra).has_value());
}

}  // namespace
}  // namespace velmo::context
