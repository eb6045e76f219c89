/*
 * Turns SIGTERM into a call on the GLib main loop through a self-pipe. The signal handler only
 * writes a byte to the pipe. A GLib watch on the read end calls end_now(), which runs before_end
 * and then ends the process as SIGTERM would. The destructor restores the default action before it
 * closes the pipe, so the handler never writes to a closed descriptor.
 */
#include "platform/termination_request.h"

#include <fcntl.h>
#include <pthread.h>
#include <glib-unix.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace velmo::platform {
namespace {

// The pipe's write end, for the signal handler: the one piece of state it
// may touch.
std::atomic<int> request_pipe{-1};

void on_terminate_signal(int /*signal*/) {
    // errno is saved and restored so that the interrupted code does not see the write's error.
    const int saved_errno = errno;
    const int descriptor = request_pipe.load();
    if (descriptor >= 0) {
        const char byte = 't';
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    errno = saved_errno;
}

void default_action() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}

gboolean on_request(gint /*descriptor*/, GIOCondition /*condition*/, gpointer watch) noexcept {
    static_cast<TerminationWatch*>(watch)->end_now();
}

}  // namespace

TerminationWatch::TerminationWatch(std::function<void()> before_end) : before_end_(std::move(before_end)) {
    int ends[2];
    // A failed pipe2 returns before any handler is installed, so SIGTERM keeps its default action.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;  // SIGTERM keeps its default action
    read_end_ = ends[0];
    request_pipe.store(ends[1]);
    source_ = g_unix_fd_add(read_end_, G_IO_IN, &on_request, this);
    struct sigaction action {};
    action.sa_handler = &on_terminate_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts back the default action once the handler runs, so a second SIGTERM ends
    // the process even if the loop never reads the pipe.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationWatch::~TerminationWatch() {
    if (read_end_ < 0) return;
    // The default action goes back first, so no signal can arrive between removing the watch and
    // closing the pipe and write to a closed descriptor.
    default_action();
    g_source_remove(source_);
    ::close(request_pipe.exchange(-1));
    ::close(read_end_);
}

void TerminationWatch::end_now() noexcept {
    if (before_end_) before_end_();
    end_as_terminated();
}

void end_as_terminated() noexcept {
    // The handler may have been replaced or SIGTERM blocked in this thread, so both are undone
    // before raise; 128 + SIGTERM is the status a shell shows for a SIGTERM death.
    default_action();
    sigset_t only_term;
    sigemptyset(&only_term);
    sigaddset(&only_term, SIGTERM);
    ::pthread_sigmask(SIG_UNBLOCK, &only_term, nullptr);
    ::raise(SIGTERM);
    // Not reached: the default action of SIGTERM ends the process.
    std::_Exit(128 + SIGTERM);
}

}  // namespace velmo::platform
