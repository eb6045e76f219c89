/*
 * Holds the loop's channel. send queues a message under the mutex and then posts one backend
 * wake-up, and the loop thread drains the queue oldest-first with take_message.
 */
#include "shell/loop/runtime_core.h"

#include <utility>

namespace velmo::shell {

RuntimeCore::RuntimeCore(std::unique_ptr<Backend> backend, bool web_view_runtime_present)
    : backend_(std::move(backend)), web_view_runtime_present_(web_view_runtime_present) {}

void RuntimeCore::send(LoopMessage message) {
    {
        const std::lock_guard guard(channel_mutex_);
        channel_.push_back(std::move(message));
    }
    backend_->post_wakeup();
}

std::optional<LoopMessage> RuntimeCore::take_message() {
    const std::lock_guard guard(channel_mutex_);
    if (channel_.empty()) return std::nullopt;
    LoopMessage message = std::move(channel_.front());
    channel_.pop_front();
    return message;
}

void RuntimeCore::wake_at(WaitThread::Clock::time_point deadline) const {
    // Until keep_wait_thread has run, deadlines are ignored.
    if (wait_thread_) wait_thread_->wake_at(deadline);
}

}  // namespace velmo::shell
