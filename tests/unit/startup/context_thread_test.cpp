#include "src/context_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/build_application_context.h"
#include "platform/current_thread.h"
#include "platform/os_error.h"
#include "platform/panic.h"
#include "platform/process_facts.h"

namespace velmo::startup {
namespace {

// What the test saw of the context-creation thread.
struct ThreadLog {
    std::vector<std::string> events;
    std::string builder_thread_name;
    std::uint64_t builder_thread_id = 0;
    bool builder_on_primary_thread = true;
    std::size_t builder_stack_size = 0;
    std::size_t requested_stack_size = 0;
    std::weak_ptr<ContextResultSlot> slot;
};

// Services that log what happens and hand the real spawn's work on, or refuse
// the thread with `spawn_error`.
ContextThreadServices logging_services(ThreadLog& log, int spawn_error = 0) {
    ContextThreadServices services;
    services.next_thread_id = [] { return std::uint64_t{77}; };
    services.collect_start_hooks = [&log] {
        return platform::ThreadStartHooks{[&log] { log.events.emplace_back("start hook"); }};
    };
    services.spawn = [&log, spawn_error](platform::ThreadSpec spec,
                                         std::unique_ptr<platform::ThreadMain> main) {
        log.requested_stack_size = spec.stack_size;
        log.slot = dynamic_cast<ContextThreadClosure&>(*main).result_slot;
        if (spawn_error != 0) {
            return platform::SpawnResult{std::nullopt, platform::os_error(spawn_error)};
        }
        return platform::spawn_thread(std::move(spec), std::move(main));
    };
    services.build = [&log](context::AssetTable table) {
        log.events.emplace_back("build");
        log.builder_thread_name = platform::current_thread_name();
        log.builder_thread_id = platform::current_thread_id();
        log.builder_on_primary_thread = platform::is_primary_thread();
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &log.builder_stack_size);
        pthread_attr_destroy(&attributes);
        return context::build_application_context(std::move(table));
    };
    return services;
}

std::size_t running_threads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// The kernel may list a joined thread for a moment after its end; give it
// that moment, no more.
std::size_t running_threads_settled(std::size_t expected) {
    for (int attempt = 0; attempt < 100 && running_threads() != expected; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return running_threads();
}

TEST(RunContextThread, BuildsOnItsOwnThreadAndHandsTheContextBack) {
    ThreadLog log;
    const std::size_t threads_before = running_threads();
    const context::ApplicationContext built =
        run_context_thread(context::make_empty_asset_table(), logging_services(log));

    EXPECT_EQ(running_threads_settled(threads_before), threads_before) << "the context-creation thread is still running";

    EXPECT_EQ(log.events, (std::vector<std::string>{"start hook", "build"}));
    EXPECT_EQ(log.builder_thread_name, "usher generated context creation");
    EXPECT_EQ(log.builder_thread_id, 77U);
    EXPECT_FALSE(log.builder_on_primary_thread);
    EXPECT_EQ(log.requested_stack_size, kContextThreadStackSize);
    EXPECT_GE(log.builder_stack_size, 8388608U);
    EXPECT_TRUE(log.slot.expired()) << "the slot outlived the hand-over";
    EXPECT_FALSE(built.app_icon_bytes.has_value());
}

TEST(RunContextThread, ReleasesTheClosureUnrunAndPanicsWhenTheThreadIsRefused) {
    ThreadLog log;
    auto hook_sentinel = std::make_shared<int>(0);
    ContextThreadServices services = logging_services(log, EAGAIN);
    services.collect_start_hooks = [&log, hook_sentinel] {
        return platform::ThreadStartHooks{
            [&log, hook_sentinel] { log.events.emplace_back("start hook"); }};
    };
    const long sentinel_holders_before = hook_sentinel.use_count();

    testing::internal::CaptureStderr();
    try {
        run_context_thread(context::make_empty_asset_table(), services);
        FAIL() << "no panic";
    } catch (const platform::Panic& raised) {
        EXPECT_EQ(raised.message,
                  "unable to create thread with 8MiB stack: Resource temporarily unavailable (os error 11)");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "thread '" + std::string(platform::current_thread_name()) +
                  "' panicked at src\\main:7:14:\n"
                  "unable to create thread with 8MiB stack: Resource temporarily unavailable (os error 11)\n");

    EXPECT_TRUE(log.events.empty()) << "the hooks or the builder ran";
    EXPECT_EQ(hook_sentinel.use_count(), sentinel_holders_before) << "the hooks were not released";
    EXPECT_TRUE(log.slot.expired()) << "a share of the slot was not released";
}

TEST(ContextThreadMain, StoresTheBuildersPanicAsTheFailedOutcome) {
    ContextResultSlotHandle slot = make_context_result_slot();
    ContextThreadClosure closure({}, context::make_empty_asset_table(), slot,
                                 [](context::AssetTable) -> context::ApplicationContext {
                                     platform::panic("builder failed", platform::kContextBuilderLocation);
                                 });
    testing::internal::CaptureStderr();
    closure.run();
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(slot.use_count(), 1) << "the thread kept its share";
    ContextResultSlot::Outcome outcome = slot->take();
    ASSERT_EQ(ContextResultSlot::state_of(outcome), ContextResultSlot::State::failed);
    EXPECT_EQ(std::get<platform::Panic>(outcome).message, "builder failed");
}

}  // namespace
}  // namespace velmo::startup
