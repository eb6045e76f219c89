#pragma once

// Builds perfect-hash maps for tests, so that lookups run on real, non-empty
// tables. Buckets of about five keys are placed largest first; each bucket
// gets the first displacement pair that sends all its keys to free entries.
// When some bucket finds none, the next hash key is tried, and when no hash
// key serves, the same again with one key per bucket.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "context/assets/perfect_hash_map.h"

namespace velmo::test {

struct PerfectHashLayout {
    std::uint64_t hash_key = 0;
    std::vector<context::Displacement> displacements;
    std::vector<std::size_t> position_of_key;  // in the order of the keys given
};

// Lays out distinct `keys`, trying hash keys from `first_hash_key` on.
PerfectHashLayout lay_out_perfect_hash(std::span<const std::string> keys,
                                       std::uint64_t first_hash_key);

// A generated map that owns its keys and entries; view() is the map itself.
template <typename Value>
class GeneratedPerfectHashMap {
public:
    GeneratedPerfectHashMap(std::vector<std::pair<std::string, Value>> items,
                            std::uint64_t first_hash_key) {
        keys_.reserve(items.size());  // views into the keys must stay put
        for (auto& item : items) keys_.push_back(std::move(item.first));
        layout_ = lay_out_perfect_hash(keys_, first_hash_key);
        entries_.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            entries_[layout_.position_of_key[i]] = {keys_[i], std::move(items[i].second)};
        }
    }
    GeneratedPerfectHashMap(const GeneratedPerfectHashMap&) = delete;
    GeneratedPerfectHashMap& operator=(const GeneratedPerfectHashMap&) = delete;

    context::PerfectHashMap<Value> view() const {
        return {.displacements = layout_.displacements, .entries = entries_,
                .hash_key = layout_.hash_key};
    }

private:
    std::vector<std::string> keys_;
    PerfectHashLayout layout_;
    std::vector<context::PerfectHashEntry<Value>> entries_;
};

}  // namespace velmo::test
