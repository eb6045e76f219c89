#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace velmo::shell {

class AppHandle;

// The loop has started: the windows exist and the setup step has run.
struct ReadyEvent {};

// A window and its web view are gone.
struct WindowDestroyedEvent {
    std::string label;
};

// The loop is about to end; `code` is absent when the last window went away.
// A listener may call prevent_exit() to keep the loop running.
struct ExitRequestedEvent {
    std::optional<std::int32_t> code;
    std::function<void()> prevent_exit;
};

// A menu item was chosen.
struct MenuEvent {
    std::string id;
};

// The loop has ended with `code`; the process exits next.
struct ExitEvent {
    std::int32_t code = 0;
};

// What the shell tells the application and the modules' event hooks.
using RunEvent = std::variant<ReadyEvent, WindowDestroyedEvent, ExitRequestedEvent, MenuEvent, ExitEvent>;

// The program's own event callback of the run.
using RunCallback = std::function<void(const AppHandle&, const RunEvent&)>;

}  // namespace velmo::shell
