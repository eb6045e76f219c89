/*
 * Holds the process's one menu event handler behind a mutex; it is set once and read on each
 * delivery.
 */
#include "platform/menu_event_slot.h"

#include <mutex>
#include <utility>

namespace velmo::platform {
namespace {

struct Slot {
    std::mutex mutex;
    MenuEventHandler handler;
};

Slot& slot() {
    static Slot process_slot;  // process-wide by nature: one menu layer per process
    return process_slot;
}

}  // namespace

bool set_menu_event_handler(MenuEventHandler handler) {
    auto& s = slot();
    const std::lock_guard guard(s.mutex);
    if (s.handler) return false;
    s.handler = std::move(handler);
    return true;
}

bool deliver_menu_event(const std::string& menu_item_id) {
    // The handler is copied under the lock and called outside it, so it may call back into these
    // functions without deadlocking on the mutex.
    MenuEventHandler handler;
    {
        auto& s = slot();
        const std::lock_guard guard(s.mutex);
        handler = s.handler;
    }
    if (!handler) return false;
    handler(menu_item_id);
    return true;
}

}  // namespace velmo::platform
