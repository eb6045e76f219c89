/*
 * Checks PageDiagnostics, which writes one line per ignored page message to a file descriptor, up
 * to a burst per interval, and counts the rest as unreported. Time comes from an injected clock
 * that the test steps by hand. After an interval has passed, the next report first writes a
 * summary of the count, then clears it. A line the descriptor cannot take is counted as unreported
 * too.
 */
#include "shell/bridge/page_diagnostics.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace velmo::shell::bridge {
namespace {

using Clock = RateLimiter::Clock;

// Reads the whole file from its start into one string, in 4096-byte pieces.
std::string contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    std::array<char, 4096> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file)) text.append(buffer.data(), got);
    return text;
}

class PageDiagnosticsTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override { std::fclose(file_); }

    // The sink writes to the temporary file's descriptor and reads now_ through this capture, so
    // moving now_ moves the sink's clock.
    PageDiagnostics diagnostics() {
        return PageDiagnostics(fileno(file_), [this] { return now_; });
    }

    std::FILE* file_ = nullptr;
    Clock::time_point now_ = Clock::time_point{} + std::chrono::hours(1);
};

TEST_F(PageDiagnosticsTest, AFloodGivesTheBurstThenOneCountedLine) {
    PageDiagnostics sink = diagnostics();
    for (int i = 0; i < 100000; ++i) sink.report_ignored("it carries no invoke key");
    const std::string line = "usher: ignored a page message: it carries no invoke key\n";
    std::string expected;
    for (std::size_t i = 0; i < PageDiagnostics::kPageDiagnosticBurst; ++i) expected += line;
    EXPECT_EQ(contents(file_), expected);
    // The first kPageDiagnosticBurst reports are written and the rest are counted. The later
    // summary of 99995 means the burst here is 5, since 100000 - 5 = 99995.
    EXPECT_EQ(sink.unreported(), 100000 - PageDiagnostics::kPageDiagnosticBurst);

    // One interval later, the next report writes the summary line before its own line and clears
    // the count to 0.
    now_ += PageDiagnostics::kPageDiagnosticInterval;
    sink.report_ignored("the message is not JSON text");
    expected += "usher: ignored 99995 more page messages without a line each\n"
                "usher: ignored a page message: the message is not JSON text\n";
    EXPECT_EQ(contents(file_), expected);
    EXPECT_EQ(sink.unreported(), 0U);
}

TEST_F(PageDiagnosticsTest, ALineTheStreamCannotTakeIsCountedForTheNextOne) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    PageDiagnostics sink(ends[1], [this] { return now_; });
    // Fill the pipe without blocking: the diagnostics drop what does not fit.
    const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
    const int filler = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_NE(filler, -1);
    const std::string chunk(4096, 'x');
    // Writes 4096-byte chunks, then single bytes, until the pipe takes no more, leaving no room
    // for any line.
    while (write(filler, chunk.data(), chunk.size()) > 0) {
    }
    while (write(filler, chunk.data(), 1) > 0) {
    }
    close(filler);
    // Neither line fits, so both are counted and unreported() gives 2.
    sink.report_ignored("one");
    sink.report_ignored("two");
    EXPECT_EQ(sink.unreported(), 2U);
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
}  // namespace velmo::shell::bridge
