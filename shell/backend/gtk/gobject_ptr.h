#pragma once

#include <glib-object.h>

#include <memory>

namespace velmo::shell::gtk {

// Owns one reference of a GObject.
struct GObjectUnref {
    void operator()(gpointer object) const noexcept {
        if (object != nullptr) g_object_unref(object);
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Owns a GLib allocation (g_free).
struct GFree {
    void operator()(gpointer memory) const noexcept { g_free(memory); }
};

using GText = std::unique_ptr<gchar, GFree>;

}  // namespace velmo::shell::gtk
