#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/thread.h"

namespace velmo::shell {

// Starts threads for the shell (a test hook can refuse).
using ThreadSpawner = std::function<platform::SpawnResult(platform::ThreadSpec, std::unique_ptr<platform::ThreadMain>)>;

// The thread that serves the loop's timed waits: at each requested time it
// calls the loop's wake-up. Started once, with the loop, and kept for the
// life of the process.
class WaitThread {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the thread; `wake` is what it calls when a wait is due. Panics
    // with "failed to spawn thread: " and the system's error when the thread
    // cannot be started.
    static WaitThread start(std::function<void()> wake, const ThreadSpawner& spawn);

    // Asks for one wake-up at `deadline` (at once when it has passed); a later
    // request replaces an earlier one that is not yet due.
    void wake_at(Clock::time_point deadline) const;

    // What the loop and the thread share.
    struct Requests;

private:
    explicit WaitThread(std::shared_ptr<Requests> requests) : requests_(std::move(requests)) {}

    std::shared_ptr<Requests> requests_;
};

}  // namespace velmo::shell
