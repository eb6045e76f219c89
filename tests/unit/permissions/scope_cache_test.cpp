/*
 * Checks ScopeCache's state around with_table: a new cache is unlocked, unpoisoned and empty. The
 * lock is held only while the callback runs, and with_table hands back the callback's result. A
 * callback that throws lets the exception through, releases the lock and leaves the cache
 * poisoned. Moving a cache carries both its entries and its poison flag into an unlocked cache.
 */
#include "context/permissions/scope_cache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>

namespace velmo::context {
namespace {

TEST(ScopeCache, StartsUnlockedUnpoisonedAndEmpty) {
    const ScopeCache cache;
    EXPECT_FALSE(cache.is_locked());
    EXPECT_FALSE(cache.is_poisoned());
    EXPECT_EQ(cache.size(), 0U);
}

TEST(ScopeCache, HoldsTheLockOnlyWhileTheTableIsInUse) {
    ScopeCache cache;
    const bool locked_inside = cache.with_table([&](ScopeCache::Table& table) {
        table.emplace("form", 1);
        // Asked from another thread: a thread may not probe a lock it holds.
        bool locked = false;
        // join waits for the probe before the callback returns, so the answer is read while the
        // table is still held.
        std::thread{[&] { locked = cache.is_locked(); }}.join();
        return locked;
    });
    EXPECT_TRUE(locked_inside);
    EXPECT_FALSE(cache.is_locked());
    EXPECT_EQ(cache.size(), 1U);
    EXPECT_FALSE(cache.is_poisoned());
}

TEST(ScopeCache, HolderThatUnwindsPoisonsTheCache) {
    ScopeCache cache;
    EXPECT_THROW(cache.with_table([](ScopeCache::Table&) -> int { throw std::runtime_error{"fail"}; }),
                 std::runtime_error);
    EXPECT_TRUE(cache.is_poisoned());
    EXPECT_FALSE(cache.is_locked());
}

TEST(ScopeCache, MoveCarriesTableAndFlagToAnUnlockedCache) {
    ScopeCache cache;
    cache.with_table([](ScopeCache::Table& table) { table.emplace("form", 2); });
    // Poisoning comes after one entry was stored, so the move test sees both pieces of state
    // travel together.
    EXPECT_THROW(cache.with_table([](ScopeCache::Table&) { throw 1; }), int);
    const ScopeCache moved{std::move(cache)};
    EXPECT_EQ(moved.size(), 1U);
    EXPECT_TRUE(moved.is_poisoned());
    EXPECT_FALSE(moved.is_locked());
}

}  // namespace
}  // namespace velmo::context
