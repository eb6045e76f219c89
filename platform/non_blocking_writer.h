#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace velmo::platform {

// Writes short texts to a descriptor (standard error, usually) without ever
// waiting for whatever reads it: a text that cannot go at once is dropped and
// counted. Texts up to PIPE_BUF bytes go whole or not at all.
//
// The descriptor's own open file is shared with other processes (a terminal,
// a parent's pipe), so its flags are never changed. Instead, by what it is:
// - a pipe, a FIFO or a terminal is opened once more, privately, without
//   blocking (through /proc/self/fd); where that is refused, a text is
//   written only when poll says there is room, and only if it fits in one
//   atomic pipe write;
// - a socket is written with send(MSG_DONTWAIT | MSG_NOSIGNAL);
// - a regular file is written as it is (a disk never waits for a reader).
// Should the descriptor come to name another file (dup2 by a test, say), the
// writer looks again before its next write. A pipe that nobody will ever read
// raises SIGPIPE, which the runtime's start catches.
class NonBlockingWriter {
public:
    explicit NonBlockingWriter(int descriptor) noexcept;
    ~NonBlockingWriter();

    NonBlockingWriter(const NonBlockingWriter&) = delete;
    NonBlockingWriter& operator=(const NonBlockingWriter&) = delete;

    enum class Outcome { written, dropped };
    Outcome write(std::string_view text) noexcept;

    // Texts dropped so far.
    std::uint64_t dropped() const noexcept { return dropped_; }

private:
    enum class Way { closed, plain, socket, private_copy, polled };

    void prepare() noexcept;
    void release_private_copy() noexcept;
    bool write_now(std::string_view text) noexcept;

    int descriptor_;
    Way way_ = Way::closed;
    int private_copy_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace velmo::platform
