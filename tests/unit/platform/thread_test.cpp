/*
 * Tests spawn_thread, which takes a ThreadSpec (thread record and stack size) and a ThreadMain
 * body it owns. LoggingBody records into a BodyLog what the new thread sees of itself: its record
 * name and id, kernel name, actual stack size and guard area. On success the body runs once and is
 * destroyed once. When the stack cannot be had, the body is destroyed without running and an error
 * is returned. join reports an empty error the first time and invalid_argument the second.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "platform/current_thread.h"
#include "platform/stack_overflow.h"

namespace velmo::platform {
namespace {

// What a thread body saw of itself, and how often it was run and released.
struct BodyLog {
    // Runs and releases are counted apart so a body destroyed without running can be told from one
    // that ran.
    int runs = 0;
    int releases = 0;
    std::string record_name;
    std::uint64_t record_id = 0;
    std::string kernel_name;
    std::size_t stack_size = 0;
    GuardArea guard;
};

class LoggingBody final : public ThreadMain {
public:
    explicit LoggingBody(BodyLog& log) : log_(log) {}
    // Ownership passes into spawn_thread, so each destruction is counted here, whether or not the
    // body ran.
    ~LoggingBody() override { ++log_.releases; }
    void run() override {
        ++log_.runs;
        log_.record_name = current_thread_name();
        log_.record_id = current_thread_id();
        // 16 bytes: the kernel's 15-byte name plus the terminating zero.
        std::array<char, 16> kernel_name{};
        pthread_getname_np(pthread_self(), kernel_name.data(), kernel_name.size());
        log_.kernel_name = kernel_name.data();
        pthread_attr_t attributes;
        // The stack of the running thread may be larger than the one asked for, hence the
        // EXPECT_GE below.
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &log_.stack_size);
        pthread_attr_destroy(&attributes);
        log_.guard = current_guard_area();
    }

private:
    BodyLog& log_;
};

TEST(SpawnThread, RunsTheBodyOnceUnderItsRecordNameAndStack) {
    BodyLog log;
    SpawnResult spawned = spawn_thread(
        ThreadSpec{ThreadRecord{42, "usher generated context creation"}, 8388608},
        std::make_unique<LoggingBody>(log));
    ASSERT_TRUE(spawned.handle.has_value()) << spawned.error.message();
    EXPECT_EQ(spawned.handle->thread().name, "usher generated context creation");
    // Joined before the log is read, so every field the body wrote is finished.
    EXPECT_FALSE(spawned.handle->join());

    EXPECT_EQ(log.runs, 1);
    EXPECT_EQ(log.releases, 1);
    EXPECT_EQ(log.record_name, "usher generated context creation");
    EXPECT_EQ(log.record_id, 42U);
    EXPECT_EQ(log.kernel_name, "usher generated");
    EXPECT_GE(log.stack_size, 8388608U);
    // A guard area with start below end shows one was recorded for the new thread.
    EXPECT_LT(log.guard.start, log.guard.end);
}

TEST(SpawnThread, ReleasesTheBodyUnrunWhenTheSystemRefusesTheStack) {
    BodyLog log;
    const SpawnResult spawned =
        spawn_thread(ThreadSpec{ThreadRecord{43, "too big"}, std::numeric_limits<std::size_t>::max() / 2},
                     std::make_unique<LoggingBody>(log));
    EXPECT_FALSE(spawned.handle.has_value());
    EXPECT_TRUE(spawned.error);
    EXPECT_EQ(log.runs, 0);
    EXPECT_EQ(log.releases, 1);
}

TEST(JoinHandle, CannotBeJoinedTwice) {
    BodyLog log;
    SpawnResult spawned =
        spawn_thread(ThreadSpec{ThreadRecord{44, "joined"}, 65536}, std::make_unique<LoggingBody>(log));
    ASSERT_TRUE(spawned.handle.has_value());
    EXPECT_FALSE(spawned.handle->join());
    // The first join used the thread up; a second one returns invalid_argument.
    EXPECT_EQ(spawned.handle->join(), std::errc::invalid_argument);
}

}  // namespace
}  // namespace velmo::platform
