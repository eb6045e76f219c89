#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context/permissions/byte_order.h"

namespace velmo::context {

// A map kept sorted by key. Inserting under a key that is already present
// replaces the value and hands the replaced one back.
//
// The entries live in one sorted array: the maps of the permission model are
// filled once, in key order, and only read afterwards, so appending is the
// common insert and lookups are binary searches over contiguous memory.
// An insert may move every entry; pointers from find() last until the next
// insert.
template <class Key, class Value, class Compare = std::less<>>
class OrderedMap {
    using Entry = std::pair<Key, Value>;
    using Storage = std::vector<Entry>;

public:
    using const_iterator = typename Storage::const_iterator;

    // Returns the value previously stored under `key`, or nothing.
    std::optional<Value> insert(Key&& key, Value&& value) {
        if (entries_.empty() || less_(entries_.back().first, key)) {
            entries_.emplace_back(std::move(key), std::move(value));
            return std::nullopt;
        }
        const auto place = lower_bound(key);
        if (place != entries_.end() && !less_(key, place->first)) {
            std::optional<Value> replaced{std::move(place->second)};
            place->second = std::move(value);
            return replaced;
        }
        entries_.emplace(place, std::move(key), std::move(value));
        return std::nullopt;
    }

    // Room for `count` entries, so that a fill of known size allocates once.
    void reserve(std::size_t count) { entries_.reserve(count); }

    // The value stored under `key`, or null.
    template <class Probe>
    const Value* find(const Probe& key) const {
        const auto place = lower_bound(key);
        return place != entries_.end() && !less_(key, place->first) ? &place->second : nullptr;
    }

    template <class Probe>
    bool contains(const Probe& key) const {
        return find(key) != nullptr;
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    friend bool operator==(const OrderedMap& left, const OrderedMap& right) {
        return left.entries_ == right.entries_;
    }

private:
    template <class Probe>
    auto lower_bound(const Probe& key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [this](const Entry& entry, const Probe& probe) { return less_(entry.first, probe); });
    }
    template <class Probe>
    auto lower_bound(const Probe& key) const {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [this](const Entry& entry, const Probe& probe) { return less_(entry.first, probe); });
    }

    Storage entries_;
    [[no_unique_address]] Compare less_;
};

// An ordered map with text keys compared byte by byte.
template <class Value>
using TextOrderedMap = OrderedMap<std::string, Value, BytewiseLess>;

}  // namespace velmo::context
