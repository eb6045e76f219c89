#pragma once

#include <gtk/gtk.h>

#include "shell/backend/backend.h"

namespace velmo::shell::gtk {

// A toplevel window holding `content` (the web view), with the definition's
// title, size, bounds, position, look and behaviour and the request's icon,
// not yet shown. The toolkit owns it; destroying it destroys the content.
GtkWindow* make_window(const WindowRequest& request, GtkWidget* content, GtkWindow* parent);

// Shows the window as the definition says: left hidden when it is not
// visible, otherwise maximised, full-screen and focused as asked.
void show_window(const context::WindowDefinition& definition, GtkWindow* window);

}  // namespace velmo::shell::gtk
