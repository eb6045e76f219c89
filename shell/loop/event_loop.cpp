/*
 * Runs the shell's event loop. create builds the backend, attaches a Dispatcher to receive its
 * reports, and moves both into a shared RuntimeCore along with a wait thread that posts wake-ups.
 * run_return binds a LoopHandler and pumps the backend's messages; each report made during a
 * message passes through the Dispatcher to the handler. After each message the loop re-raises a
 * kept panic, then checks for a quit or a requested exit code. run wraps run_return and then ends
 * the process.
 */
#include "shell/loop/event_loop.h"

#include <utility>

#include "platform/dpi_awareness.h"
#include "platform/process_exit.h"
#include "platform/process_facts.h"
#include "shell/loop/device_event_filter.h"
#include "shell/shell_panic.h"

namespace velmo::shell {

// Receives the backend's reports and hands each to the handler as one event,
// under the panic slot: a panic is kept, and while one is kept no further
// event reaches the handler.
class EventLoop::Dispatcher final : public BackendEvents {
public:
    void page_message(PageMessage message) override {
        deliver([&](LoopHandler& handler) { handler.page_message(control_, std::move(message)); });
    }
    void window_destroyed(WindowId window) override {
        deliver([&](LoopHandler& handler) { handler.window_destroyed(control_, window); });
    }
    void wakeup() override {
        deliver([&](LoopHandler& handler) { handler.wakeup(control_); });
    }

    template <class Event>
    void deliver(Event&& event) {
        // Events are dropped while no handler is bound (before run_return binds one or after
        // reset) and once a panic is kept.
        if (handler_ == nullptr || panic_.has_value()) return;
        // The loop ends on an exit code only while this count of deliveries in progress is zero.
        ++depth_;
        try {
            std::forward<Event>(event)(*handler_);
        } catch (platform::Panic& failure) {
            panic_ = std::move(failure);
        }
        --depth_;
    }

    // After a message: the kept panic, if any, leaves the loop now.
    void reraise_kept_panic() {
        if (!panic_.has_value()) return;
        platform::Panic failure = std::move(*panic_);
        // reset also clears the handler, so after the throw every report is dropped until the next
        // run_return binds a handler again.
        reset();
        throw failure;
    }

    void reset() {
        handler_ = nullptr;
        panic_.reset();
        control_ = LoopControl{};
        depth_ = 0;
    }

    LoopHandler* handler_ = nullptr;
    LoopControl control_;
    std::optional<platform::Panic> panic_;
    int depth_ = 0;
};

EventLoop::EventLoop(std::shared_ptr<RuntimeCore> core, std::unique_ptr<Dispatcher> dispatcher)
    : core_(std::move(core)), dispatcher_(std::move(dispatcher)) {}

EventLoop::EventLoop(EventLoop&&) noexcept = default;
EventLoop& EventLoop::operator=(EventLoop&&) noexcept = default;
EventLoop::~EventLoop() = default;

EventLoop EventLoop::create(const BackendFactory& make_backend, MessageHook hook, bool any_thread,
                            const ThreadSpawner& spawn) {
    if (!any_thread && !platform::is_primary_thread()) {
        shell_panic("the event loop must be created on the primary thread");
    }
    std::unique_ptr<Backend> backend = make_backend ? make_backend() : nullptr;
    if (!backend) shell_panic("no windowing backend is available to create the event loop");
    platform::make_process_dpi_aware();
    const bool runtime_present = backend->probe_web_view_runtime();
    // The Dispatcher lives on the heap, so the reference given to attach stays valid when the
    // EventLoop itself is moved.
    auto dispatcher = std::make_unique<Dispatcher>();
    backend->attach(*dispatcher, std::move(hook));
    auto core = std::make_shared<RuntimeCore>(std::move(backend), runtime_present);
    core->keep_wait_thread(WaitThread::start(
        [weak = std::weak_ptr<RuntimeCore>(core)] {
            if (const auto alive = weak.lock()) alive->backend().post_wakeup();
        },
        spawn));
    register_raw_input(DeviceEventFilter::foreground);
    return EventLoop(std::move(core), std::move(dispatcher));
}

std::int32_t EventLoop::run_return(LoopHandler& handler) {
    Dispatcher& dispatcher = *dispatcher_;
    Backend& backend = core_->backend();
    // Clears whatever a previous run left behind, then binds the handler for this run only.
    dispatcher.reset();
    dispatcher.handler_ = &handler;

    dispatcher.deliver([&](LoopHandler& h) { h.start(dispatcher.control_); });
    // A failed start is re-raised after the next message; make sure one comes.
    if (dispatcher.panic_.has_value()) backend.post_wakeup();

    std::int32_t code = 0;
    while (true) {
        const Backend::Dispatch taken = backend.dispatch_next_message();
        dispatcher.reraise_kept_panic();
        if (taken == Backend::Dispatch::quit) break;
        // An exit code ends the loop only between messages with no delivery underway; a quit from
        // the backend is checked first and leaves code at 0.
        if (const auto exit_code = dispatcher.control_.exit_code(); exit_code && dispatcher.depth_ == 0) {
            code = *exit_code;
            break;
        }
    }
    // finish also runs when the loop ended on quit, with 0 in that case; a panic it raises is
    // re-raised below before the state is cleared.
    dispatcher.deliver([&](LoopHandler& h) { h.finish(code); });
    dispatcher.reraise_kept_panic();
    dispatcher.reset();
    return code;
}

void EventLoop::run(std::unique_ptr<LoopHandler> handler) {
    const std::int32_t code = run_return(*handler);
    // The handler is destroyed before the backend's end_of_run and the process exit.
    handler.reset();
    core_->backend().end_of_run();
    platform::exit_process(code);
}

}  // namespace velmo::shell
