/*
 * Tests NonBlockingWriter on pipes, socket pairs, a regular file, an unopened descriptor and a
 * descriptor re-pointed with dup2. Each write must either land whole or be counted as dropped, and
 * it must never wait. The open file's status flags must be unchanged afterwards. Ends owns the
 * descriptors, fill makes a stream full without changing the writer's descriptor, and drain reads
 * back what arrived. In each case the writer is built first, then the stream is filled or its
 * reader closed. SIGPIPE is ignored and an alarm is armed around the single write.
 */
#include "platform/non_blocking_writer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

namespace velmo::platform {
namespace {

// The one line written in every case; drain must give it back byte for byte whenever the stream
// had room.
constexpr std::string_view kLine = "usher: a line\n";

// Both ends of a pipe or socket pair, closed at the end of the test.
struct Ends {
    // -1 means not open; a test that closes an end early sets it back to -1 so the destructor does
    // not close it twice.
    int read = -1;
    int write = -1;
    ~Ends() {
        if (read != -1) close(read);
        if (write != -1) close(write);
    }
};

// Takes everything currently buffered without waiting. It turns on O_NONBLOCK, reads 4096-byte
// pieces until read returns 0 at end of stream or -1 when empty, then restores the original flags.
std::string drain(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    std::string got;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(descriptor, buffer.data(), buffer.size());
        if (n <= 0) break;
        got.append(buffer.data(), static_cast<std::size_t>(n));
    }
    fcntl(descriptor, F_SETFL, flags);
    return got;
}

// Fills what `descriptor` writes into, through a non-blocking open file of
// its own, so that the descriptor's own file keeps blocking.
void fill(int descriptor, bool socket) {
    // Big chunks stop once less than 4096 bytes are free; the single-byte loop then takes the
    // rest. Otherwise the 14-byte line could still fit.
    const std::string chunk(4096, 'x');
    if (socket) {
        // MSG_DONTWAIT makes just these sends non-blocking and leaves the descriptor's flags
        // alone.
        while (send(descriptor, chunk.data(), chunk.size(), MSG_DONTWAIT) > 0) {
        }
        while (send(descriptor, chunk.data(), 1, MSG_DONTWAIT) > 0) {
        }
        return;
    }
    // Opening /proc/self/fd/N makes a new open file on the same pipe. O_NONBLOCK set here
    // therefore stays off the file that ends.write shares with the writer.
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    const int copy = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_NE(copy, -1);
    while (write(copy, chunk.data(), chunk.size()) > 0) {
    }
    while (write(copy, chunk.data(), 1) > 0) {
    }
    close(copy);
}

// name becomes the test name. socket chooses a socket pair over a pipe, full fills the stream
// before the write, and reader_gone closes the reading end.
struct WriterCase {
    const char* name;
    bool socket;
    bool full;
    bool reader_gone;
    NonBlockingWriter::Outcome outcome;
};

class NonBlockingWriterTable : public testing::TestWithParam<WriterCase> {};

TEST_P(NonBlockingWriterTable, WritesWholeOrDropsWithoutWaiting) {
    const WriterCase& c = GetParam();
    Ends ends;
    if (c.socket) {
        std::array<int, 2> pair{};
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair.data()), 0);
        ends.read = pair[0];
        ends.write = pair[1];
    } else {
        std::array<int, 2> pipe_ends{};
        ASSERT_EQ(pipe(pipe_ends.data()), 0);
        ends.read = pipe_ends[0];
        ends.write = pipe_ends[1];
    }
    // Read before the writer exists, so the later check covers both construction and the write.
    const int flags_before = fcntl(ends.write, F_GETFL);
    NonBlockingWriter writer(ends.write);
    // Filled only after construction, so the writer is built on an empty stream in every case.
    if (c.full) fill(ends.write, c.socket);
    if (c.reader_gone) {
        close(ends.read);
        ends.read = -1;
    }
    // A write that blocked would end the test here.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    alarm(10);
    const NonBlockingWriter::Outcome outcome = writer.write(kLine);
    // Cancelled at once so the alarm cannot fire later in the run.
    alarm(0);
    std::signal(SIGPIPE, previous);

    EXPECT_EQ(outcome, c.outcome);
    // The drop counter moves to 1 only in the cases expected to drop.
    EXPECT_EQ(writer.dropped(), c.outcome == NonBlockingWriter::Outcome::dropped ? 1U : 0U);
    EXPECT_EQ(fcntl(ends.write, F_GETFL), flags_before) << "the shared open file's flags were changed";
    // A full stream holds fill's bytes ahead of anything else, so only streams that had room are
    // drained and compared.
    if (ends.read != -1 && !c.full) {
        EXPECT_EQ(drain(ends.read), kLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NonBlockingWriterTable,
    testing::Values(WriterCase{"PipeWithRoom", false, false, false, NonBlockingWriter::Outcome::written},
                    WriterCase{"FullPipe", false, true, false, NonBlockingWriter::Outcome::dropped},
                    WriterCase{"PipeWithoutReader", false, false, true, NonBlockingWriter::Outcome::dropped},
                    WriterCase{"SocketWithRoom", true, false, false, NonBlockingWriter::Outcome::written},
                    WriterCase{"FullSocket", true, true, false, NonBlockingWriter::Outcome::dropped},
                    WriterCase{"SocketWithoutReader", true, false, true, NonBlockingWriter::Outcome::dropped}),
    [](const testing::TestParamInfo<WriterCase>& param_info) { return std::string(param_info.param.name); });

// Two writes to a blocking regular file both land, one after the other, read back from the start.
TEST(NonBlockingWriter, WritesARegularFileAsItIs) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    NonBlockingWriter writer(fileno(file));
    EXPECT_EQ(writer.write(kLine), NonBlockingWriter::Outcome::written);
    EXPECT_EQ(writer.write(kLine), NonBlockingWriter::Outcome::written);
    std::rewind(file);
    std::array<char, 64> buffer{};
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    EXPECT_EQ(std::string(buffer.data(), got), std::string(kLine) + std::string(kLine));
    std::fclose(file);
}

TEST(NonBlockingWriter, DropsWhenTheDescriptorIsClosed) {
    // Descriptor 1000 is taken as not open in the test process, so the write fails and counts as a
    // drop.
    NonBlockingWriter writer(1000);
    EXPECT_EQ(writer.write(kLine), NonBlockingWriter::Outcome::dropped);
    EXPECT_EQ(writer.dropped(), 1U);
}

TEST(NonBlockingWriter, FollowsTheDescriptorToAnotherFile) {
    Ends first;
    Ends second;
    std::array<int, 2> pipe_ends{};
    ASSERT_EQ(pipe(pipe_ends.data()), 0);
    first.read = pipe_ends[0];
    first.write = pipe_ends[1];
    ASSERT_EQ(pipe(pipe_ends.data()), 0);
    second.read = pipe_ends[0];
    second.write = pipe_ends[1];
    // target is its own descriptor number; dup2 below points it at the second pipe. Lines landing
    // in different pipes show the writer uses the number as it stands at each write.
    const int target = dup(first.write);
    NonBlockingWriter writer(target);
    ASSERT_EQ(writer.write("one\n"), NonBlockingWriter::Outcome::written);
    ASSERT_EQ(dup2(second.write, target), target);
    ASSERT_EQ(writer.write("two\n"), NonBlockingWriter::Outcome::written);
    // Closed by hand, since Ends owns only the four pipe ends.
    close(target);
    EXPECT_EQ(drain(first.read), "one\n");
    EXPECT_EQ(drain(second.read), "two\n");
}

}  // namespace
}  // namespace velmo::platform
