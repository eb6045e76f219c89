#pragma once

#include <string>

#include "shell/backend/backend.h"

namespace velmo::shell::gtk {

// The dialog's text as Pango markup: the texts escaped, the link as an <a>
// element whose target and content are both the link's address.
std::string dialog_markup(const MessageDialog& dialog);

// Shows the dialog, modal and without an owner, and returns when it is
// closed. A click on the link calls on_link_activated and leaves the dialog
// open.
void run_message_dialog(const MessageDialog& dialog);

}  // namespace velmo::shell::gtk
