#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/panic.h"
#include "shell/backend/backend.h"
#include "shell/loop/runtime_core.h"
#include "shell/loop/wait_thread.h"

namespace velmo::shell {

// Lets the shell's handling end the loop.
class LoopControl {
public:
    // The loop ends with `code` after the current message, once no event is
    // being handled.
    void exit_with(std::int32_t code) { exit_code_ = code; }
    std::optional<std::int32_t> exit_code() const { return exit_code_; }

private:
    std::optional<std::int32_t> exit_code_;
};

// The shell's handling of the loop's events. The loop calls each method on
// its own thread, one event at a time, under its panic slot.
class LoopHandler {
public:
    virtual ~LoopHandler() = default;
    // Once, before the first message is taken.
    virtual void start(LoopControl& control) = 0;
    virtual void page_message(LoopControl& control, PageMessage message) = 0;
    virtual void window_destroyed(LoopControl& control, WindowId window) = 0;
    // One message of the loop's own channel has arrived.
    virtual void wakeup(LoopControl& control) = 0;
    // Once, when the loop has ended with `code`.
    virtual void finish(std::int32_t code) = 0;
};

// The shell's event loop on the thread that creates it. The rules live here,
// once; the backend only takes and dispatches messages. Movable until it runs.
class EventLoop {
public:
    // Creates the loop on the calling thread: makes the backend, makes the
    // process DPI-aware (once per process), starts the wait thread, probes for
    // the web-view runtime once, registers raw input with the default filter,
    // and attaches `hook` to see every message before dispatch.
    // Unless `any_thread`, the calling thread must be the process's primary
    // thread. `spawn` starts the wait thread (a test hook can refuse).
    static EventLoop create(const BackendFactory& make_backend, MessageHook hook, bool any_thread = false,
                            const ThreadSpawner& spawn = &platform::spawn_thread);

    EventLoop(EventLoop&&) noexcept;
    EventLoop& operator=(EventLoop&&) noexcept;
    ~EventLoop();

    RuntimeHandle handle() const { return RuntimeHandle(core_); }

    // Runs the loop until it ends and returns its exit code. A panic kept in
    // the panic slot passes out of here, after the message during which it
    // was kept (or, for the start, after the first message).
    std::int32_t run_return(LoopHandler& handler);

    // Runs the loop, then ends the process with the loop's exit code. The
    // handler is released before the process ends, and while a panic passes
    // out.
    [[noreturn]] void run(std::unique_ptr<LoopHandler> handler);

private:
    class Dispatcher;

    EventLoop(std::shared_ptr<RuntimeCore> core, std::unique_ptr<Dispatcher> dispatcher);

    std::shared_ptr<RuntimeCore> core_;
    std::unique_ptr<Dispatcher> dispatcher_;
};

}  // namespace velmo::shell
