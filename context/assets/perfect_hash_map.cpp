/*
 * Maps a key to its entry slot: one SipHash-1-3 over the key yields a bucket selector and two
 * mixing words, which the chosen displacement pair combines.
 */
#include "context/assets/perfect_hash_map.h"

#include "context/assets/siphash.h"

namespace velmo::context {

std::size_t perfect_hash_position(std::span<const Displacement> displacements,
                                  std::size_t entry_count, std::uint64_t hash_key,
                                  std::string_view key) {
    const Hash128 hash = siphash13_128(0, hash_key, key);
    const auto g = static_cast<std::uint32_t>(hash.h1 >> 32);
    const auto f1 = static_cast<std::uint32_t>(hash.h1);
    const auto f2 = static_cast<std::uint32_t>(hash.h2);
    const Displacement& pair = displacements[g % displacements.size()];
    // With first=3, second=1, f1=2, f2=4 and 4 entries, the index is 1+6+4=11, giving slot 3.
    const auto index = static_cast<std::uint32_t>(pair.second + f1 * pair.first + f2);
    return index % entry_count;
}

}  // namespace velmo::context
