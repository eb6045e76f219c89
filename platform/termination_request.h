#pragma once

#include <functional>

namespace velmo::platform {

// While one of these lives, the process's first SIGTERM is a request rather
// than an end: the signal handler only writes a byte to a pipe, and GLib's
// default main context, the next time it runs, calls `before_end` and then
// ends the process as the signal would have (end_as_terminated). The handler
// is one-shot: a second SIGTERM ends the process at once, so a main thread
// that never returns to its loop cannot keep the process alive. Destroying
// the watch gives SIGTERM its default action back. One watch at a time.
class TerminationWatch {
public:
    explicit TerminationWatch(std::function<void()> before_end);
    ~TerminationWatch();

    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // What a request does: `before_end`, then end_as_terminated().
    [[noreturn]] void end_now() noexcept;

private:
    std::function<void()> before_end_;
    int read_end_ = -1;
    unsigned source_ = 0;
};

// Ends the process as an unhandled SIGTERM does (the default action,
// re-raised), so that its parent sees the same status.
[[noreturn]] void end_as_terminated() noexcept;

}  // namespace velmo::platform
