/*
 * Checks z85_encode, which turns each group of four bytes into five characters of the Z85
 * alphabet. Also checks make_invoke_key, which yields a new key of kInvokeKeyLength such
 * characters on each call.
 */
#include "src/invoke_key.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace velmo::startup {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

template <std::size_t N>
std::array<std::byte, N> bytes_of(const std::array<unsigned, N>& values) {
    std::array<std::byte, N> out{};
    // Each value is cast to a byte, so values are expected to fit in 0 to 255.
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<std::byte>(values[i]);
    return out;
}

TEST(Z85, EncodesTheRfcTestVector) {
    const auto bytes = bytes_of<8>({0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B});
    EXPECT_EQ(z85_encode(std::span<const std::byte, 8>(bytes)), "HelloWorld");
}

TEST(Z85, EncodesTheExtremesOfAGroup) {
    const auto zeros = bytes_of<4>({0, 0, 0, 0});
    const auto ones = bytes_of<4>({0xff, 0xff, 0xff, 0xff});
    EXPECT_EQ(z85_encode(std::span<const std::byte, 4>(zeros)), "00000");
    // 2^32 - 1 in base 85 is the digits 82 23 54 12 0.
    EXPECT_EQ(z85_encode(std::span<const std::byte, 4>(ones)), "%nSc0");
}

TEST(Z85, ReadsEachGroupMostSignificantByteFirst) {
    const auto low = bytes_of<4>({0, 0, 0, 1});
    const auto high = bytes_of<4>({1, 0, 0, 0});
    // The value 1 gives the base-85 digits 0 0 0 0 1, so the last byte of the group is the least
    // significant.
    EXPECT_EQ(z85_encode(std::span<const std::byte, 4>(low)), "00001");
    // 2^24 in base 85 is the digits 0 27 27 9 1.
    EXPECT_EQ(z85_encode(std::span<const std::byte, 4>(high)), "0rr91");
}

TEST(InvokeKey, HasTwentyZ85Characters) {
    const std::string key = make_invoke_key();
    EXPECT_EQ(key.size(), kInvokeKeyLength);
    EXPECT_EQ(key.find_first_not_of(kZ85Alphabet), std::string::npos) << key;
    // No quote or backslash may appear, so the key can sit inside a quoted string without
    // escaping.
    EXPECT_EQ(key.find_first_of("\"\\'"), std::string::npos) << key;
}

// A repeated key would mean that keys are not freshly made on each call.
TEST(InvokeKey, TwoKeysDiffer) { EXPECT_NE(make_invoke_key(), make_invoke_key()); }

}  // namespace
}  // namespace velmo::startup
