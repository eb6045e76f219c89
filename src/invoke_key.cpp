/*
 * Encodes random bytes as Z85 text for the per-run invoke key.
 */
#include "src/invoke_key.h"

#include <array>
#include <string_view>

#include "platform/random_bytes.h"

namespace velmo::startup {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(kZ85Alphabet.size() == 85);

}  // namespace

void append_z85_group(std::string& out, std::span<const std::byte, 4> group) {
    std::uint32_t value = 0;
    // The bytes are packed big-endian. Since 85^5 = 4437053125 exceeds 2^32, five digits hold any
    // group; an all-zero group gives "00000".
    for (const std::byte byte : group) value = (value << 8) | std::to_integer<std::uint32_t>(byte);
    std::array<char, 5> digits{};
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        *digit = kZ85Alphabet[value % 85];
        value /= 85;
    }
    out.append(digits.data(), digits.size());
}

std::string make_invoke_key() {
    std::array<std::byte, kInvokeKeyRandomBytes> random{};
    platform::fill_random_bytes(random);
    return z85_encode(std::span<const std::byte, kInvokeKeyRandomBytes>(random));
}

}  // namespace velmo::startup
