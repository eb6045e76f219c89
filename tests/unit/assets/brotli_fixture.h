#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::test {

// `text` compressed as one complete Brotli stream (libbrotlienc).
std::vector<std::uint8_t> brotli_compress(std::string_view text);

// Bytes of `text`.
std::vector<std::uint8_t> bytes_of(std::string_view text);

// A text of `size` bytes that does not compress well (a fixed pseudo-random
// sequence), so that its stream spans several 4,096-byte windows.
std::string noisy_text(std::size_t size);

}  // namespace velmo::test
