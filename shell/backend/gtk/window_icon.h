#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "context/icon/app_icon.h"
#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {

// The icon as a pixbuf (a copy of its pixels), or nothing when its size and
// its pixel bytes do not agree.
GObjectPtr<GdkPixbuf> pixbuf_from_icon(const context::AppIcon& icon);

}  // namespace velmo::shell::gtk
