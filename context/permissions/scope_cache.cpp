/*
 * Gives ScopeCache its out-of-line members: moves, the poisoned and locked queries, the size, and
 * equality. Moves carry over only the flag and the table; each cache keeps its own mutex. Queries
 * and comparison each take the lock briefly.
 */
#include "context/permissions/scope_cache.h"

namespace velmo::context {

ScopeCache::ScopeCache(ScopeCache&& other) noexcept
    : poisoned_{other.poisoned_.load()}, table_{std::move(other.table_)} {}

ScopeCache& ScopeCache::operator=(ScopeCache&& other) noexcept {
    if (this != &other) {
        poisoned_ = other.poisoned_.load();
        table_ = std::move(other.table_);
    }
    return *this;
}

bool ScopeCache::is_poisoned() const { return poisoned_.load(); }

// try_lock succeeding means nobody held it, so it is released at once; a failure means another
// thread holds it.
bool ScopeCache::is_locked() const {
    if (!mutex_.try_lock()) {
        return true;
    }
    mutex_.unlock();
    return false;
}

std::size_t ScopeCache::size() const {
    std::lock_guard hold{mutex_};
    return table_.size();
}

bool operator==(const ScopeCache& left, const ScopeCache& right) {
    // Comparing a cache with itself returns early, since locking the same mutex twice would
    // deadlock.
    if (&left == &right) {
        return true;
    }
    // scoped_lock takes both mutexes without deadlock, whatever order two threads pass the caches
    // in.
    std::scoped_lock hold{left.mutex_, right.mutex_};
    return left.poisoned_.load() == right.poisoned_.load() && left.table_ == right.table_;
}

}  // namespace velmo::context
