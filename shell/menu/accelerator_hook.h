#pragma once

#include <memory>

#include "shell/backend/backend.h"
#include "shell/locked.h"
#include "shell/menu/menu.h"

namespace velmo::shell {

// The message hook of the event loop: for each menu and each window it is
// attached to, tries to translate the message with the menu's accelerators;
// the first translation consumes the message. Holds its own share of the
// menus. Without menus it never consumes a message.
MessageHook menu_accelerator_hook(std::shared_ptr<Locked<MenuMap>> menus);

}  // namespace velmo::shell
