/*
 * Runs a detached thread that waits for the latest deadline set through wake_at and then calls the
 * wake callback once. The thread and the WaitThread share a Requests record through a shared
 * pointer, so the record lives as long as the thread. wake_at writes the deadline under the
 * record's mutex and then notifies the thread.
 */
#include "shell/loop/wait_thread.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/os_error.h"
#include "platform/thread_id.h"
#include "shell/shell_panic.h"

namespace velmo::shell {

struct WaitThread::Requests {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Clock::time_point> deadline;
    std::function<void()> wake;
};

namespace {

class WaitThreadMain final : public platform::ThreadMain {
public:
    explicit WaitThreadMain(std::shared_ptr<WaitThread::Requests> requests) : requests_(std::move(requests)) {}

    void run() override {
        auto& r = *requests_;
        std::unique_lock lock(r.mutex);
        while (true) {
            r.changed.wait(lock, [&] { return r.deadline.has_value(); });
            const auto deadline = *r.deadline;
            // True when the deadline was replaced before it came due; the loop then starts over
            // with the new one. A new deadline equal to the old one does not count as a
            // replacement.
            if (r.changed.wait_until(lock, deadline, [&] { return r.deadline != deadline; })) continue;
            r.deadline.reset();
            // The callback runs without the mutex held, so a wake_at made during it does not
            // block.
            lock.unlock();
            r.wake();
            lock.lock();
        }
    }

private:
    std::shared_ptr<WaitThread::Requests> requests_;
};

constexpr std::size_t kWaitThreadStack = 256 * 1024;

}  // namespace

WaitThread WaitThread::start(std::function<void()> wake, const ThreadSpawner& spawn) {
    auto requests = std::make_shared<Requests>();
    requests->wake = std::move(wake);
    platform::SpawnResult started =
        spawn(platform::ThreadSpec{platform::ThreadRecord{platform::next_thread_id(), "usher wait thread"},
                                   kWaitThreadStack},
              std::make_unique<WaitThreadMain>(requests));
    if (!started.handle) shell_panic("failed to spawn thread: " + platform::describe_os_error(started.error));
    // Dropping the handle detaches the thread: it lives as long as the process.
    return WaitThread(std::move(requests));
}

void WaitThread::wake_at(Clock::time_point deadline) const {
    {
        const std::lock_guard guard(requests_->mutex);
        requests_->deadline = deadline;
    }
    requests_->changed.notify_one();
}

}  // namespace velmo::shell
