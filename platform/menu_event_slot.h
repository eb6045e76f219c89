#pragma once

#include <functional>
#include <string>

namespace velmo::platform {

// The process-wide receiver of menu events (the id of the chosen item).
using MenuEventHandler = std::function<void(const std::string& menu_item_id)>;

// Fills the process-wide slot. It can be filled once: when it is already
// filled, `handler` is dropped and the first stays. Returns whether it was
// stored.
bool set_menu_event_handler(MenuEventHandler handler);

// Hands a menu event to the handler in the slot; returns false when the slot
// is empty.
bool deliver_menu_event(const std::string& menu_item_id);

}  // namespace velmo::platform
