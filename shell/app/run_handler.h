#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "shell/app/application.h"
#include "shell/loop/event_loop.h"
#include "shell/loop/run_event.h"

namespace velmo::shell {

// Takes each message that a page posts through the bridge.
using PageMessageReceiver = std::function<void(const AppHandle&, PageMessage)>;

// The program's own event callback: does nothing with any event.
RunCallback callback_that_does_nothing();

// The run's event handler: owns the application (without its runtime, which
// the run consumes) and the program's callback, and holds the shell's rules
// for the loop's events:
// - the start: every window whose `create` is true, the asset provider's
//   on_setup, the setup step, then the ready event; the first failure
//   panics with "Failed to setup app: " and the error;
// - a destroyed window leaves the tables; when none is left, an exit request
//   without a code;
// - an exit request that nobody prevents ends the loop with its code (0 when
//   it has none).
class RunHandler final : public LoopHandler {
public:
    RunHandler(Application application, RunCallback callback, PageMessageReceiver pages);

    void start(LoopControl& control) override;
    void page_message(LoopControl& control, PageMessage message) override;
    void window_destroyed(LoopControl& control, WindowId window) override;
    void wakeup(LoopControl& control) override;
    void finish(std::int32_t code) override;

    const Application& application() const { return application_; }

private:
    void emit(const RunEvent& event);
    void exit_requested(LoopControl& control, std::optional<std::int32_t> code);

    Application application_;
    RunCallback callback_;
    PageMessageReceiver pages_;
};

}  // namespace velmo::shell
