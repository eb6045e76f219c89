#include "shell/loop/wait_thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/os_error.h"
#include "platform/panic.h"

namespace velmo::shell {
namespace {

TEST(WaitThread, WakesTheLoopAtTheRequestedTime) {
    struct Wakes {
        std::mutex mutex;
        std::condition_variable changed;
        int count = 0;
    };
    auto wakes = std::make_shared<Wakes>();
    const WaitThread thread = WaitThread::start(
        [wakes] {
            const std::lock_guard guard(wakes->mutex);
            ++wakes->count;
            wakes->changed.notify_all();
        },
        &platform::spawn_thread);
    const auto asked = WaitThread::Clock::now();
    thread.wake_at(asked + std::chrono::milliseconds(20));
    std::unique_lock lock(wakes->mutex);
    ASSERT_TRUE(wakes->changed.wait_for(lock, std::chrono::seconds(10), [&] { return wakes->count == 1; }));
    EXPECT_GE(WaitThread::Clock::now() - asked, std::chrono::milliseconds(20));
}

TEST(WaitThread, RefusedThreadPanicsWithTheSystemError) {
    const ThreadSpawner refuse = [](platform::ThreadSpec, std::unique_ptr<platform::ThreadMain>) {
        return platform::SpawnResult{std::nullopt, platform::os_error(EAGAIN)};
    };
    try {
        (void)WaitThread::start([] {}, refuse);
        FAIL() << "a refused thread was not reported";
    } catch (const platform::Panic& failure) {
        EXPECT_EQ(failure.message, "failed to spawn thread: Resource temporarily unavailable (os error 11)");
    }
}

}  // namespace
}  // namespace velmo::shell
