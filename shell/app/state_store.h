#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "shell/locked.h"

namespace velmo::shell {

// The managed states: at most one value of each type, shared by whoever asks
// for it. The first value of a type wins; a later one is dropped.
class StateStore {
public:
    // Stores `value` unless a value of its type is stored; returns whether it
    // was stored.
    template <class T>
    bool manage(T value) {
        return states_.with([&](Map& states) {
            if (states.contains(typeid(T))) return false;
            states.emplace(typeid(T), std::make_shared<T>(std::move(value)));
            return true;
        });
    }

    // The stored value of type T, or null.
    template <class T>
    std::shared_ptr<T> get() {
        return states_.with([](Map& states) -> std::shared_ptr<T> {
            const auto found = states.find(typeid(T));
            if (found == states.end()) return nullptr;
            return std::static_pointer_cast<T>(found->second);
        });
    }

    std::size_t size() {
        return states_.with([](Map& states) { return states.size(); });
    }

private:
    using Map = std::map<std::type_index, std::shared_ptr<void>>;
    Locked<Map> states_;
};

}  // namespace velmo::shell
