/*
 * Implements SipHash with 128-bit output for any round counts. The key seeds four state words, the
 * message is absorbed eight bytes at a time read little-endian, and a final word carries the
 * leftover bytes with the low byte of the message length in its top byte. Two finalization passes,
 * with v1 flipped between them, give h1 and then h2.
 */
#include "context/assets/siphash.h"

#include <bit>

namespace velmo::context {
namespace {

struct SipState {
    std::uint64_t v0;
    std::uint64_t v1;
    std::uint64_t v2;
    std::uint64_t v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void rounds(int count) {
        for (int i = 0; i < count; ++i) round();
    }

    void absorb(std::uint64_t word, int compression_rounds) {
        v3 ^= word;
        rounds(compression_rounds);
        v0 ^= word;
    }

    std::uint64_t folded() const { return v0 ^ v1 ^ v2 ^ v3; }
};

// The first byte becomes the least significant, so {0x01, 0x02} gives 0x0201; an empty span gives
// 0, and a short span leaves the high bytes zero.
std::uint64_t read_le64(std::span<const std::uint8_t> bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) word = (word << 8) | bytes[i - 1];
    return word;
}

}  // namespace

Hash128 siphash_128(SipHashRounds rounds, std::uint64_t k0, std::uint64_t k1,
                    std::span<const std::uint8_t> message) {
    SipState state{
        .v0 = k0 ^ 0x736f6d6570736575ULL,
        .v1 = k1 ^ 0x646f72616e646f6dULL ^ 0xee,
        .v2 = k0 ^ 0x6c7967656e657261ULL,
        .v3 = k1 ^ 0x7465646279746573ULL,
    };
    // The length is rounded down to a multiple of 8: a 13-byte message absorbs one full word at
    // offset 0, and its remaining 5 bytes go into last.
    const std::size_t whole = message.size() - message.size() % 8;
    for (std::size_t offset = 0; offset < whole; offset += 8) {
        state.absorb(read_le64(message.subspan(offset, 8)), rounds.compression);
    }
    // An empty message still absorbs one word, with 0 in its top byte and no data bytes.
    const std::uint64_t last =
        (static_cast<std::uint64_t>(message.size() & 0xff) << 56) | read_le64(message.subspan(whole));
    state.absorb(last, rounds.compression);

    state.v2 ^= 0xee;
    state.rounds(rounds.finalization);
    const std::uint64_t h1 = state.folded();
    state.v1 ^= 0xdd;
    state.rounds(rounds.finalization);
    return Hash128{.h1 = h1, .h2 = state.folded()};
}

Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view message) {
    return siphash_128(kSipHash13, k0, k1,
                       std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
}

}  // namespace velmo::context
