/*
 * Writes each text to a descriptor without waiting for its reader, choosing how once per file the
 * descriptor names, and drops and counts any text that cannot go at once. prepare() reads the
 * file's kind and identity and, for a pipe or terminal, opens a private non-blocking copy. write()
 * first checks that the descriptor still names the recorded device and inode, calls prepare()
 * again if not, and then write_now() sends the text the chosen way. The writer owns the private
 * copy and closes it when it prepares again or is destroyed.
 */
#include "platform/non_blocking_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace velmo::platform {
namespace {

// True only when the descriptor is open and names the same device and inode; a failed fstat also
// counts as a different file.
bool same_file(int descriptor, dev_t device, ino_t inode) {
    struct stat seen {};
    return fstat(descriptor, &seen) == 0 && seen.st_dev == device && seen.st_ino == inode;
}

// Repeats only a write that a signal interrupted; every other result, a partial count included,
// goes back to the caller.
ssize_t write_retrying(int descriptor, std::string_view text) {
    for (;;) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written >= 0 || errno != EINTR) return written;
    }
}

}  // namespace

NonBlockingWriter::NonBlockingWriter(int descriptor) noexcept : descriptor_(descriptor) { prepare(); }

NonBlockingWriter::~NonBlockingWriter() { release_private_copy(); }

void NonBlockingWriter::release_private_copy() noexcept {
    // Also runs from prepare(), so a stale copy of the earlier file is closed before a new one is
    // chosen.
    if (private_copy_ != -1) close(private_copy_);
    private_copy_ = -1;
}

void NonBlockingWriter::prepare() noexcept {
    release_private_copy();
    struct stat seen {};
    if (fstat(descriptor_, &seen) != 0) {
        way_ = Way::closed;
        return;
    }
    device_ = seen.st_dev;
    inode_ = seen.st_ino;
    if (S_ISSOCK(seen.st_mode)) {
        way_ = Way::socket;
    } else if (S_ISFIFO(seen.st_mode) || S_ISCHR(seen.st_mode)) {
        // A new open file of the same pipe or terminal, whose non-blocking
        // flag is ours alone.
        const std::string own_path = "/proc/self/fd/" + std::to_string(descriptor_);
        // The new open file has its own flags, so O_NONBLOCK here leaves the shared descriptor
        // blocking for other processes.
        private_copy_ = open(own_path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        way_ = private_copy_ == -1 ? Way::polled : Way::private_copy;
    } else {
        way_ = Way::plain;
    }
}

bool NonBlockingWriter::write_now(std::string_view text) noexcept {
    switch (way_) {
        case Way::closed:
            return false;
        case Way::plain:
            // A partial write counts as a failure, so its text is reported dropped even though
            // part of it went out.
            return write_retrying(descriptor_, text) == static_cast<ssize_t>(text.size());
        case Way::private_copy:
            return write_retrying(private_copy_, text) == static_cast<ssize_t>(text.size());
        case Way::socket:
            for (;;) {
                const ssize_t sent = send(descriptor_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (sent >= 0 || errno != EINTR) return sent == static_cast<ssize_t>(text.size());
            }
        case Way::polled: {
            // Room for one atomic write is what POLLOUT promises on a pipe.
            if (text.size() > PIPE_BUF) return false;
            pollfd target{descriptor_, POLLOUT, 0};
            // A zero timeout makes poll only look; a full pipe, or an error condition without
            // POLLOUT, drops the text.
            if (poll(&target, 1, 0) != 1 || (target.revents & POLLOUT) == 0) return false;
            return write_retrying(descriptor_, text) == static_cast<ssize_t>(text.size());
        }
    }
    return false;
}

NonBlockingWriter::Outcome NonBlockingWriter::write(std::string_view text) noexcept {
    // The identity check runs on every write, so after a dup2 the next text already goes to the
    // new file.
    if (way_ == Way::closed || !same_file(descriptor_, device_, inode_)) prepare();
    if (write_now(text)) return Outcome::written;
    ++dropped_;
    return Outcome::dropped;
}

}  // namespace velmo::platform
