#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmo::context {

// Numbers of compression and finalization rounds of a SipHash variant.
struct SipHashRounds {
    int compression = 0;
    int finalization = 0;
};

inline constexpr SipHashRounds kSipHash13{1, 3};
inline constexpr SipHashRounds kSipHash24{2, 4};

// The two 64-bit words of a 128-bit SipHash output, in output order (the
// output bytes are h1 then h2, each little-endian).
struct Hash128 {
    std::uint64_t h1 = 0;
    std::uint64_t h2 = 0;
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// SipHash with 128-bit output over `message` with the key (k0, k1); k0 is the
// key's first eight bytes read little-endian, k1 the next eight.
Hash128 siphash_128(SipHashRounds rounds, std::uint64_t k0, std::uint64_t k1,
                    std::span<const std::uint8_t> message);

// SipHash-1-3, 128-bit form, over the bytes of `message`.
Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view message);

}  // namespace velmo::context
