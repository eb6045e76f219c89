/*
 * Checks the 128-bit SipHash against a table of known vectors at the round counts each row names.
 * It also checks that the text overload with one and three rounds hashes the same bytes as the
 * general byte overload. Each row's hex key and hex digest are read as two little-endian 64-bit
 * words. The key halves are passed to the hash, and its two-word result is compared with the
 * digest read the same way.
 */
#include "context/assets/siphash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmo::context {
namespace {

// Vectors from OpenSSL's SipHash (see make_siphash_vectors.sh); the 2-4 rows
// are the published reference vectors of SipHash-2-4-128.
struct SipHashVector {
    SipHashRounds rounds;
    const char* key_hex;
    std::size_t counting_length;  // message 00 01 02 ... of this length, when `text` is empty
    const char* text;
    const char* expected_hex;
};

constexpr SipHashVector kVectors[] = {
#include "unit/assets/siphash_vectors.inc"
};

// Reads two hex digits per byte. A trailing odd digit is dropped, because the loop needs both i
// and i+1 in range. std::stoi throws on a pair it cannot read.
std::vector<std::uint8_t> from_hex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Puts bytes[offset] in the low byte of the word by shifting in bytes[offset+7] first; for
// example, bytes 01 00 00 00 00 00 00 00 give 1. The vector must hold at least offset+8 bytes.
std::uint64_t le64(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint64_t word = 0;
    for (std::size_t i = 8; i > 0; --i) word = (word << 8) | bytes[offset + i - 1];
    return word;
}

TEST(SipHash128, MatchesTheVectors) {
    for (const SipHashVector& vector : kVectors) {
        const std::vector<std::uint8_t> key = from_hex(vector.key_hex);
        const std::vector<std::uint8_t> expected = from_hex(vector.expected_hex);
        // A row with empty text falls back to the counting message 00 01 02 and so on, so such a
        // row with counting_length 0 hashes the empty message. A row with text ignores
        // counting_length.
        std::vector<std::uint8_t> message(vector.text, vector.text + std::string_view(vector.text).size());
        if (message.empty()) {
            for (std::size_t i = 0; i < vector.counting_length; ++i) message.push_back(static_cast<std::uint8_t>(i));
        }
        // Key bytes 0 to 7 and 8 to 15 become the two key words, in the same little-endian order
        // used for the expected digest.
        const Hash128 hash = siphash_128(vector.rounds, le64(key, 0), le64(key, 8), message);
        EXPECT_EQ(hash, (Hash128{le64(expected, 0), le64(expected, 8)}))
            << "SipHash-" << vector.rounds.compression << "-" << vector.rounds.finalization
            << " length " << message.size();
    }
}

// The text overload must equal the explicit 1-3 call and differ from the 2-4 call on the same key
// and bytes, which pins its round counts to one and three.
TEST(SipHash128, TextFormHashesTheBytesWithRoundsOneAndThree) {
    const std::string text = "/index.html";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(siphash13_128(0, 0xe207de9eb6020399ULL, text),
              siphash_128(kSipHash13, 0, 0xe207de9eb6020399ULL, bytes));
    EXPECT_NE(siphash13_128(0, 0xe207de9eb6020399ULL, text),
              siphash_128(kSipHash24, 0, 0xe207de9eb6020399ULL, bytes));
}

}  // namespace
}  // namespace velmo::context
