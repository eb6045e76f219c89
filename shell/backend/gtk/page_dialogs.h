#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/backend/gtk/print_spool.h"

namespace velmo::shell::gtk {

// A page's print request opens a print dialog that does not hold the
// program: it is not modal, runs no loop of its own, and goes with its
// window. While it is open, further print requests of the page are
// dropped: one dialog at a time. Pages for a printer pass through `spool`,
// kept on the view.
void keep_print_dialogs_closable(WebKitWebView* view, std::weak_ptr<PrintSpool> spool);

// Carries out a request to close a window (a GDK_DELETE event) as GTK does
// when no dialog holds the input: the window's "delete-event" decides, then
// the window is destroyed; returns false for any other event. GTK itself
// drops the request while a modal dialog (a file chooser, a colour chooser)
// or a menu holds a grab, which would leave the program unclosable.
bool carry_out_close_request(GdkEvent* event);

}  // namespace velmo::shell::gtk
