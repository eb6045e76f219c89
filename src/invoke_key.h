#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmo::startup {

inline constexpr std::size_t kInvokeKeyRandomBytes = 16;
inline constexpr std::size_t kInvokeKeyLength = 20;

// Appends one 4-byte group, read most significant byte first, as five Z85
// digits (ZeroMQ RFC 32), most significant digit first.
void append_z85_group(std::string& out, std::span<const std::byte, 4> group);

// Z85 text of `bytes`, whose length is a whole number of 4-byte groups; the
// text is allocated once at its final length.
template <std::size_t N>
    requires(N % 4 == 0)
std::string z85_encode(std::span<const std::byte, N> bytes) {
    std::string text;
    text.reserve(N / 4 * 5);
    for (std::size_t offset = 0; offset < N; offset += 4) {
        append_z85_group(text, std::span<const std::byte, 4>(bytes.data() + offset, 4));
    }
    return text;
}

// The per-run key that the page bridge sends with every message: 16 random
// bytes from the platform's generator as 20 characters of Z85.
std::string make_invoke_key();

}  // namespace velmo::startup
