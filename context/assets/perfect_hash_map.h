#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmo::context {

struct Displacement {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

template <typename Value>
struct PerfectHashEntry {
    std::string_view key;
    Value value;
};

// The position that the lookup rule computes for `key`: SipHash-1-3-128 with
// key (0, hash_key); g = high half of h1, f1 = low half of h1, f2 = low half
// of h2; (first, second) = displacements[g mod pairs]; the position is
// (second + f1 * first + f2) mod 2^32 mod entry_count. Both counts must be
// non-zero.
std::size_t perfect_hash_position(std::span<const Displacement> displacements,
                                  std::size_t entry_count, std::uint64_t hash_key,
                                  std::string_view key);

// A static map built ahead of time over the program's fixed data: every key
// sits at the position the rule gives for it, so a lookup is one hash, one
// displacement and one key comparison, with no probing.
template <typename Value>
struct PerfectHashMap {
    std::span<const Displacement> displacements;
    std::span<const PerfectHashEntry<Value>> entries;
    std::uint64_t hash_key = 0;

    // The entry position a lookup of `key` inspects; absent for an empty map,
    // which is recognised without hashing.
    std::optional<std::size_t> position_of(std::string_view key) const {
        if (displacements.empty() || entries.empty()) return std::nullopt;
        return perfect_hash_position(displacements, entries.size(), hash_key, key);
    }

    // The value stored under exactly `key`, or null.
    const Value* find(std::string_view key) const {
        const std::optional<std::size_t> position = position_of(key);
        if (!position) return nullptr;
        const PerfectHashEntry<Value>& entry = entries[*position];
        return entry.key == key ? &entry.value : nullptr;
    }
};

}  // namespace velmo::context
