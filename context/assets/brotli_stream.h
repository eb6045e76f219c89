#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmo::context {

// Input and output are streamed through windows of this many bytes.
inline constexpr std::size_t kBrotliWindowBytes = 4096;

// Decodes `stored` as exactly one complete Brotli stream (RFC 7932). The
// output starts with room for `stored.size()` bytes and grows as needed.
// Absent when the stream is malformed, ends early, or is followed by further
// bytes: a part of a file is never returned.
std::optional<std::vector<std::uint8_t>> decode_brotli_stream(std::span<const std::uint8_t> stored);

}  // namespace velmo::context
