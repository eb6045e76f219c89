/*
 * Searches for a minimal perfect-hash layout with exactly one entry slot per key. Each key's
 * 128-bit SipHash under a candidate hash key is split into a bucket selector and two factors. Each
 * bucket, largest first, gets the first displacement pair that sends all of its keys to distinct
 * free slots. If any bucket gets no pair, the next hash key is tried; after the buckets-of-five
 * round fails, single-key buckets are tried the same way, and the search throws if nothing fits.
 */
#include "unit/assets/perfect_hash_generator.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

#include "context/assets/siphash.h"

namespace velmo::test {
namespace {

// Buckets of five keep the tables small; some key sets fit no hash key that
// way, and then single-key buckets are used, which find free entries.
constexpr std::array<std::size_t, 2> kKeysPerBucket = {5, 1};
// 64 consecutive hash keys per bucket size, so at most 128 layouts are attempted.
constexpr int kHashKeyAttempts = 64;

// g is the high half of h1 and picks the bucket; f1 is the low half of h1 and f2 the low half of
// h2. The lookup must split the hash the same way, as the map test checks.
struct KeyHash {
    std::uint32_t g;
    std::uint32_t f1;
    std::uint32_t f2;
};

std::size_t position(const KeyHash& hash, std::uint32_t first, std::uint32_t second,
                     std::size_t entry_count) {
    // The sum wraps modulo 2^32 before the modulo by entry_count. For example, (first = 0, second
    // = 5) with 7 entries gives (5 + f2) mod 7.
    const std::uint32_t mixed = second + hash.f1 * first + hash.f2;
    return mixed % entry_count;
}

std::optional<PerfectHashLayout> try_hash_key(std::span<const std::string> keys,
                                              std::uint64_t hash_key, std::size_t keys_per_bucket) {
    const std::size_t count = keys.size();
    std::vector<KeyHash> hashes;
    for (const std::string& key : keys) {
        const context::Hash128 h = context::siphash13_128(0, hash_key, key);
        hashes.push_back({static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
                          static_cast<std::uint32_t>(h.h2)});
    }
    // Ceiling division: 7 keys in buckets of five give 2 buckets; 10 keys in buckets of one give
    // 10.
    const std::size_t bucket_count = (count + keys_per_bucket - 1) / keys_per_bucket;
    std::vector<std::vector<std::size_t>> buckets(bucket_count);
    for (std::size_t i = 0; i < count; ++i) buckets[hashes[i].g % bucket_count].push_back(i);
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    // Fuller buckets are placed while more slots are free. The stable sort keeps equal-sized
    // buckets in index order, so a given key set always gets the same layout.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return buckets[a].size() > buckets[b].size();
    });

    // There is one displacement per bucket. An empty bucket is accepted at (0, 0) because its zero
    // spots match its zero keys, and it takes no slot.
    PerfectHashLayout layout{hash_key, std::vector<context::Displacement>(bucket_count),
                             std::vector<std::size_t>(count)};
    std::vector<bool> taken(count, false);
    for (const std::size_t bucket : order) {
        bool placed = false;
        // Pairs are tried with first in the outer loop and second in the inner one, each from 0 to
        // count - 1, so up to count squared pairs are tried per bucket.
        for (std::uint32_t first = 0; first < count && !placed; ++first) {
            for (std::uint32_t second = 0; second < count && !placed; ++second) {
                std::vector<std::size_t> spots;
                for (const std::size_t key : buckets[bucket]) {
                    const std::size_t spot = position(hashes[key], first, second, count);
                    // A slot is rejected if an earlier bucket holds it or another key of this
                    // bucket already chose it. The size check below then discards the pair.
                    if (taken[spot] || std::find(spots.begin(), spots.end(), spot) != spots.end()) break;
                    spots.push_back(spot);
                }
                if (spots.size() != buckets[bucket].size()) continue;
                for (std::size_t i = 0; i < spots.size(); ++i) {
                    taken[spots[i]] = true;
                    layout.position_of_key[buckets[bucket][i]] = spots[i];
                }
                layout.displacements[bucket] = {first, second};
                placed = true;
            }
        }
        // There is no backtracking: one bucket without a pair fails the whole hash key.
        if (!placed) return std::nullopt;
    }
    return layout;
}

}  // namespace

PerfectHashLayout lay_out_perfect_hash(std::span<const std::string> keys,
                                       std::uint64_t first_hash_key) {
    // An empty key set needs no search and gets no displacements and no entries, under the given
    // hash key.
    if (keys.empty()) return PerfectHashLayout{first_hash_key, {}, {}};
    for (const std::size_t keys_per_bucket : kKeysPerBucket) {
        for (int attempt = 0; attempt < kHashKeyAttempts; ++attempt) {
            const std::uint64_t hash_key = first_hash_key + static_cast<std::uint64_t>(attempt);
            if (auto layout = try_hash_key(keys, hash_key, keys_per_bucket)) return *std::move(layout);
        }
    }
    // Identical keys always land on the same slot, so no pair can separate them and every attempt
    // fails.
    throw std::runtime_error("no perfect-hash layout found (are the keys distinct?)");
}

}  // namespace velmo::test
