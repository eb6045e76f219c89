/*
 * Checks that recorded_executable_path holds the absolute, canonical path of the running test
 * binary, the same file /proc/self/exe resolves to. Checks that is_primary_thread is true on the
 * test's own thread and false on a thread it starts.
 */
#include "platform/process_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace velmo::platform {
namespace {

TEST(ProcessFacts, RecordsTheResolvedExecutablePath) {
    // Returned by reference, so the path is stored, not worked out per call.
    const auto& path = recorded_executable_path();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->is_absolute());
    EXPECT_EQ(*path, std::filesystem::canonical("/proc/self/exe"));
    EXPECT_EQ(path->filename(), "velmo_unit_tests");
}

TEST(ProcessFacts, KnowsThePrimaryThread) {
    EXPECT_TRUE(is_primary_thread());
    bool other_is_primary = true;
    std::thread([&] { other_is_primary = is_primary_thread(); }).join();
    EXPECT_FALSE(other_is_primary);
}

}  // namespace
}  // namespace velmo::platform
