/*
 * Tests ThreadIdCounter and the shared next_thread_id. A counter issues 1, 2, 3 and so on, and can
 * be seeded so its next value is the largest uint64_t. After that value it panics with a fixed
 * message. next_thread_id must never repeat or give 0 across concurrent threads.
 */
#include "platform/thread_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "platform/panic.h"

namespace velmo::platform {
namespace {

TEST(ThreadIdCounter, StartsAtOneAndCountsUp) {
    ThreadIdCounter counter;
    EXPECT_EQ(counter.next(), 1U);
    EXPECT_EQ(counter.next(), 2U);
    EXPECT_EQ(counter.next(), 3U);
}

TEST(ThreadIdCounter, IssuesTheLastIdentityThenPanicsWhenExhausted) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // next() returns one more than the seed, so kMax - 1 yields kMax and the following call has
    // nothing left.
    ThreadIdCounter counter(kMax - 1);
    EXPECT_EQ(counter.next(), kMax);
    // Captured because panic writes its report to stderr; the text is collected at the end only to
    // discard it.
    testing::internal::CaptureStderr();
    try {
        counter.next();
        FAIL() << "no panic";
    } catch (const Panic& raised) {
        EXPECT_EQ(raised.message, "failed to generate unique thread ID: bitspace exhausted");
    }
    testing::internal::GetCapturedStderr();
}

TEST(NextThreadId, IsUniqueAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 1000;
    // Each thread appends to its own vector, so the only shared state is inside next_thread_id.
    std::vector<std::vector<std::uint64_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (auto& ids : drawn) {
        threads.emplace_back([&ids] {
            for (int i = 0; i < kPerThread; ++i) ids.push_back(next_thread_id());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::uint64_t> all;
    for (const auto& ids : drawn) all.insert(ids.begin(), ids.end());
    // 4 × 1000 = 4000 distinct values means no id was issued twice.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(all.count(0), 0U);
}

}  // namespace
}  // namespace velmo::platform
