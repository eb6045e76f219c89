#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "shell/backend/backend.h"
#include "shell/loop/loop_message.h"
#include "shell/loop/wait_thread.h"

namespace velmo::shell {

// What the event loop shares with every handle of the shell's runtime: the
// backend, the answer of the web-view runtime probe, and the loop's channel.
class RuntimeCore {
public:
    RuntimeCore(std::unique_ptr<Backend> backend, bool web_view_runtime_present);

    // Loop thread only.
    Backend& backend() const { return *backend_; }

    bool web_view_runtime_present() const { return web_view_runtime_present_; }

    // Any thread: queues `message` and posts one wake-up for it.
    void send(LoopMessage message);

    // Loop thread: the oldest queued message, if any.
    std::optional<LoopMessage> take_message();

    // Keeps the loop's wait thread (set once, when the loop is created).
    void keep_wait_thread(WaitThread thread) { wait_thread_.emplace(std::move(thread)); }

    // Any thread: makes the loop take a message at `deadline`.
    void wake_at(WaitThread::Clock::time_point deadline) const;

private:
    std::unique_ptr<Backend> backend_;
    bool web_view_runtime_present_;
    std::mutex channel_mutex_;
    std::deque<LoopMessage> channel_;
    std::optional<WaitThread> wait_thread_;
};

// A handle of the shell's runtime: cloneable, usable from any thread for
// send(); the backend only on the loop thread.
class RuntimeHandle {
public:
    explicit RuntimeHandle(std::shared_ptr<RuntimeCore> core) : core_(std::move(core)) {}

    void send(LoopMessage message) const { core_->send(std::move(message)); }
    Backend& backend() const { return core_->backend(); }
    bool web_view_runtime_present() const { return core_->web_view_runtime_present(); }
    std::optional<LoopMessage> take_message() const { return core_->take_message(); }
    void wake_at(WaitThread::Clock::time_point deadline) const { core_->wake_at(deadline); }
    // A reference that does not keep the runtime alive.
    std::weak_ptr<RuntimeCore> weak() const { return core_; }

private:
    std::shared_ptr<RuntimeCore> core_;
};

}  // namespace velmo::shell
