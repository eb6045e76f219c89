/*
 * Tests the panic report layout: thread name, "file:line:column" location, then the message.
 * Checks that panic writes that report to stderr before throwing a Panic carrying the message.
 * Checks that PanicLocation::here records the caller's file relative to the repository root and
 * its line.
 */
#include "platform/panic.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/current_thread.h"

namespace velmo::platform {
namespace {

TEST(PanicReport, NamesThreadLocationAndMessage) {
    EXPECT_EQ(format_panic_report("main", kContextBuilderLocation, "unable to create thread"),
              "thread 'main' panicked at src\\main:7:14:\nunable to create thread\n");
}

TEST(Panic, WritesTheReportThenThrowsThePanic) {
    std::string caught;
    testing::internal::CaptureStderr();
    std::thread([&caught] {
        // The name is longer than 15 bytes, and the report must still show it whole, not the
        // kernel's shortened form.
        set_current_thread(ThreadRecord{7, "a thread with a name longer than fifteen bytes"});
        try {
            panic("failure text", PanicLocation{"src\\main", 8, 10});
        } catch (const Panic& raised) {
            caught = raised.message;
        }
    }).join();
    EXPECT_EQ(caught, "failure text");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "thread 'a thread with a name longer than fifteen bytes' panicked at src\\main:8:10:\n"
              "failure text\n");
}

TEST(PanicLocation, HereIsTheCallersPositionRelativeToTheRepository) {
    const PanicLocation location = PanicLocation::here();
    EXPECT_EQ(location.file, "tests/unit/platform/panic_test.cpp");
    // here() is called two lines above this expression, so its line is __LINE__ - 2.
    EXPECT_EQ(location.line, static_cast<std::uint32_t>(__LINE__ - 2));
}

}  // namespace
}  // namespace velmo::platform
