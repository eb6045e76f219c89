#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "context/permissions/byte_order.h"

namespace velmo::context {

// A map kept sorted by key. Inserting under a key that is already present
// replaces the value and hands the replaced one back.
template <class Key, class Value, class Compare = std::less<>>
class OrderedMap {
    using Storage = std::map<Key, Value, Compare>;

public:
    using const_iterator = typename Storage::const_iterator;

    // Returns the value previously stored under `key`, or nothing.
    std::optional<Value> insert(Key key, Value value) {
        // Keys that arrive in ascending order (the usual case) go in at the end
        // without a search.
        if (entries_.empty() || entries_.key_comp()(entries_.rbegin()->first, key)) {
            entries_.emplace_hint(entries_.end(), std::move(key), std::move(value));
            return std::nullopt;
        }
        auto [place, inserted] = entries_.try_emplace(std::move(key), std::move(value));
        if (inserted) {
            return std::nullopt;
        }
        // try_emplace left `value` untouched because the key was present.
        std::optional<Value> replaced{std::move(place->second)};
        place->second = std::move(value);
        return replaced;
    }

    // The value stored under `key`, or null.
    template <class Probe>
    const Value* find(const Probe& key) const {
        const auto place = entries_.find(key);
        return place == entries_.end() ? nullptr : &place->second;
    }

    template <class Probe>
    bool contains(const Probe& key) const {
        return entries_.find(key) != entries_.end();
    }

    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    Storage entries_;
};

// An ordered map with text keys compared byte by byte.
template <class Value>
using TextOrderedMap = OrderedMap<std::string, Value, BytewiseLess>;

}  // namespace velmo::context
