/*
 * Turns the event loop's callbacks into the shell's behaviour. start creates the configured
 * windows and runs setup. window_destroyed and wakeup turn loop events into listener calls and
 * RunEvents, and finish reports the exit code. Every RunEvent goes through emit, which hands it to
 * the modules and then to the program's callback. Open windows live in the manager's locked
 * tables, which create_window fills and window_destroyed empties.
 */
#include "shell/app/run_handler.h"

#include <utility>

#include "shell/app/manager.h"
#include "shell/shell_panic.h"
#include "shell/app/window_creation.h"

namespace velmo::shell {
namespace {

// The label of the window with `id`, removed from `table`; empty when absent.
std::optional<std::string> remove_window(Locked<WindowTable>& table, WindowId id) {
    // Scans by value because the tables are keyed by label. It returns after erasing the first
    // entry holding `id`, copying the label out before erase invalidates the iterator.
    return table.with([&](WindowTable& windows) -> std::optional<std::string> {
        for (auto it = windows.begin(); it != windows.end(); ++it) {
            if (it->second == id) {
                std::string label = it->first;
                windows.erase(it);
                return label;
            }
        }
        return std::nullopt;
    });
}

[[noreturn]] void setup_failed(const ShellError& error) {
    shell_panic("Failed to setup app: " + error.describe());
}

}  // namespace

RunCallback callback_that_does_nothing() {
    return [](const AppHandle&, const RunEvent&) {};
}

RunHandler::RunHandler(Application application, RunCallback callback, PageMessageReceiver pages)
    : application_(std::move(application)), callback_(std::move(callback)), pages_(std::move(pages)) {}

void RunHandler::start(LoopControl& /*control*/) {
    // Windows are created before the asset provider's on_setup and the setup step run. The first
    // failing window panics, so later definitions are never created and ready is never emitted.
    application_.mark_setup_done();
    const AppHandle& app = application_.handle();
    Manager& manager = app.manager();
    for (const context::WindowDefinition& definition : manager.config.application.windows) {
        if (!definition.create) continue;
        auto created = create_window(app, definition);
        if (const auto* failure = std::get_if<ShellError>(&created)) setup_failed(*failure);
    }
    manager.asset_provider.on_setup(application_);
    // The step runs only when one is present and the function object is non-empty. A returned
    // failure is wrapped as a setup error and panics.
    if (auto step = application_.take_setup_step(); step && *step) {
        if (auto failure = (*step)(application_)) setup_failed(ShellError::setup(std::move(*failure)));
    }
    emit(ReadyEvent{});
}

void RunHandler::page_message(LoopControl& /*control*/, PageMessage message) {
    // Page messages are dropped when no receiver was given.
    if (pages_) pages_(application_.handle(), std::move(message));
}

void RunHandler::window_destroyed(LoopControl& control, WindowId window) {
    Manager& manager = application_.manager();
    // The web-view entry is removed whatever happens. Only the window table's label decides
    // whether anything is reported, so an unrecorded window emits nothing and cannot trigger the
    // exit.
    remove_window(manager.page.web_views, window);
    const std::optional<std::string> label = remove_window(manager.window.windows, window);
    if (!label) return;

    const WindowEvent window_event{*label, WindowEvent::Kind::destroyed};
    // The listener list is copied under the lock and the copy is called afterwards, so no listener
    // runs while the lock is held.
    const auto listeners = manager.window.event_listeners->with([](auto& list) { return list; });
    for (const WindowEventListener& listener : listeners) listener(application_.handle(), window_event);
    emit(WindowDestroyedEvent{*label});

    // Closing the last recorded window requests an exit without a code, which exit_requested turns
    // into exit code 0 unless a receiver prevents it.
    const bool none_left = manager.window.windows.with([](WindowTable& windows) { return windows.empty(); });
    if (none_left) exit_requested(control, std::nullopt);
}

void RunHandler::wakeup(LoopControl& control) {
    // One message is taken per wakeup; with none there is nothing to do.
    std::optional<LoopMessage> message = application_.handle().runtime().take_message();
    if (!message) return;
    if (const auto* exit = std::get_if<ExitRequestMessage>(&*message)) {
        exit_requested(control, exit->code);
    } else if (const auto* menu = std::get_if<MenuEvent>(&*message)) {
        const auto listeners = application_.manager().menu.global_listeners.with([](auto& list) { return list; });
        for (const MenuEventListener& listener : listeners) listener(application_.handle(), *menu);
        emit(*menu);
    }
}

// Goes through emit, so modules see the exit event before the program's callback.
void RunHandler::finish(std::int32_t code) { emit(ExitEvent{code}); }

void RunHandler::emit(const RunEvent& event) {
    // Modules always see an event before the program's callback; an empty callback is skipped.
    application_.manager().modules.on_event(application_.handle(), event);
    if (callback_) callback_(application_.handle(), event);
}

void RunHandler::exit_requested(LoopControl& control, std::optional<std::int32_t> code) {
    bool prevented = false;
    // Prevention counts only if the function is called while emit runs. When no receiver prevents
    // the exit and no code was given, the loop exits with 0.
    emit(ExitRequestedEvent{code, [&prevented] { prevented = true; }});
    if (!prevented) control.exit_with(code.value_or(0));
}

}  // namespace velmo::shell
