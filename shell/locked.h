#pragma once

#include <exception>
#include <mutex>
#include <type_traits>
#include <utility>

#include "shell/shell_panic.h"

namespace velmo::shell {

// A value behind a mutex with a poisoned flag: when a panic passes out of a
// section that holds the lock, the value may be half-changed, so every later
// attempt to take the lock panics instead of handing the value out.
template <class T>
class Locked {
public:
    Locked() = default;
    explicit Locked(T value) : value_(std::move(value)) {}

    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    // Runs `section` with the value under the lock and returns its result.
    template <class Section>
    std::invoke_result_t<Section, T&> with(Section&& section) {
        std::lock_guard guard(mutex_);
        if (poisoned_) shell_panic("called `Result::unwrap()` on an `Err` value: PoisonError { .. }");
        const PoisonOnUnwind poison{poisoned_, std::uncaught_exceptions()};
        return std::forward<Section>(section)(value_);
    }

    // Takes the value out and leaves an empty one, poisoned or not: for a
    // teardown that must not fail, after which nobody reads the old value.
    T take_for_teardown() {
        std::lock_guard guard(mutex_);
        return std::exchange(value_, T{});
    }

    bool poisoned() const {
        std::lock_guard guard(mutex_);
        return poisoned_;
    }

private:
    struct PoisonOnUnwind {
        bool& flag;
        int exceptions_at_entry;
        ~PoisonOnUnwind() {
            if (std::uncaught_exceptions() > exceptions_at_entry) flag = true;
        }
    };

    mutable std::mutex mutex_;
    bool poisoned_ = false;
    T value_{};
};

}  // namespace velmo::shell
