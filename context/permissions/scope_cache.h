#pragma once

#include <cstddef>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

namespace velmo::context {

// A lock, with a poisoned flag, over a hash table of scope values already
// converted for a command (keyed by the name of the form they were converted
// to). A holder that unwinds while it holds the lock poisons the cache.
class ScopeCache {
public:
    using Table = std::unordered_map<std::string, nlohmann::json>;

    ScopeCache() = default;
    // Moving takes the other's table and flag; the new cache has a lock of its
    // own, unlocked. Only done while nobody holds either lock.
    ScopeCache(ScopeCache&& other) noexcept;
    ScopeCache& operator=(ScopeCache&& other) noexcept;
    ScopeCache(const ScopeCache&) = delete;
    ScopeCache& operator=(const ScopeCache&) = delete;
    ~ScopeCache() = default;

    // Runs `use(table)` under the lock. is_poisoned() tells whether an earlier
    // holder unwound; `use` may ask it too.
    template <class Use>
    decltype(auto) with_table(Use&& use) {
        std::lock_guard hold{mutex_};
        try {
            return std::forward<Use>(use)(table_);
        } catch (...) {
            poisoned_ = true;
            throw;
        }
    }

    bool is_poisoned() const;
    // Not to be asked by the thread that holds the lock.
    bool is_locked() const;
    std::size_t size() const;

    friend bool operator==(const ScopeCache& left, const ScopeCache& right);

private:
    mutable std::mutex mutex_;
    std::atomic<bool> poisoned_ = false;
    Table table_;
};

}  // namespace velmo::context
