#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "context/assets/setup_target.h"
#include "shell/loop/event_loop.h"
#include "shell/app/hooks.h"
#include "shell/locked.h"
#include "shell/loop/runtime_core.h"
#include "shell/shell_error.h"

namespace velmo::shell {

class Manager;
class CommandModule;

// Which thread runs the event loop.
struct EventLoopRecord {
    std::thread::id running_thread;
};

// A handle of the shell's application: cloneable and usable from any thread
// (what touches windows, only on the loop thread).
class AppHandle {
public:
    AppHandle(RuntimeHandle runtime, std::shared_ptr<Manager> manager,
              std::shared_ptr<Locked<EventLoopRecord>> loop_record);

    Manager& manager() const { return *manager_; }
    // A share of the manager that does not keep it alive.
    std::weak_ptr<Manager> weak_manager() const { return manager_; }
    // False only for a handle that was moved from.
    bool has_manager() const { return manager_ != nullptr; }
    const RuntimeHandle& runtime() const { return runtime_; }
    const std::shared_ptr<Locked<EventLoopRecord>>& loop_record() const { return loop_record_; }

    // Adds a command module: initialises it with its `plugins` entry, then
    // stores it (replacing one of the same name).
    std::optional<ShellError> add_module(CommandModule module) const;

    // Initialises every stored module again, in store order.
    std::optional<ShellError> initialise_modules() const;

    // Stores a managed state unless one of its type is stored; returns
    // whether it was stored.
    template <class T>
    bool manage(T value) const;

    template <class T>
    std::shared_ptr<T> state() const;

    // Asks the loop to end with `code`; the listeners of the run may prevent
    // it.
    void request_exit(std::int32_t code) const;

private:
    RuntimeHandle runtime_;
    std::shared_ptr<Manager> manager_;
    std::shared_ptr<Locked<EventLoopRecord>> loop_record_;
};

// The shell's application, as the assembly leaves it for the run. It is the
// target that the asset provider's on_setup receives.
//
// Each stored module holds a share of the manager, which holds the modules.
// The application's end is the shell's end: it releases the modules, so that
// the manager goes with its last share instead of keeping itself alive.
class Application final : public context::SetupTarget {
public:
    Application(EventLoop runtime, std::shared_ptr<Manager> manager, SetupStep setup);

    Application(Application&&) noexcept = default;
    Application& operator=(Application&&) = delete;
    ~Application() override;

    const AppHandle& handle() const { return handle_; }
    Manager& manager() const { return handle_.manager(); }

    // The run takes the runtime out; afterwards the application has none.
    std::optional<EventLoop> take_runtime();

    // Takes the setup step out, so that it runs at most once.
    std::optional<SetupStep> take_setup_step();

    bool setup_done() const { return setup_done_; }
    void mark_setup_done() { setup_done_ = true; }

private:
    AppHandle handle_;
    std::optional<EventLoop> runtime_;
    std::optional<SetupStep> setup_;
    bool setup_done_ = false;
};

}  // namespace velmo::shell

#include "shell/app/manager.h"

namespace velmo::shell {

template <class T>
bool AppHandle::manage(T value) const {
    return manager_->states->manage(std::move(value));
}

template <class T>
std::shared_ptr<T> AppHandle::state() const {
    return manager_->states->template get<T>();
}

}  // namespace velmo::shell
