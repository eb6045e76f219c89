/*
 * Makes and shows the toplevel GTK window around a web view. make_window applies the definition in
 * one pass: geometry measured against the primary monitor's work area, then look, focus and
 * stacking flags, a process-wide theme preference, transparency, icon and zoom keys. It then adds
 * the content and, last, limits the window-manager functions, which needs a realized window.
 * show_window runs separately and requests maximising and full screen before the window is shown.
 */
#include "shell/backend/gtk/window_setup.h"

#include <webkit2/webkit2.h>

#include "shell/backend/gtk/window_geometry.h"
#include "shell/backend/gtk/window_icon.h"

namespace velmo::shell::gtk {
namespace {

// Each zoom step multiplies or divides by this, giving 1.0, 1.1, 1.21 and so on.
constexpr double kZoomStep = 1.1;

ScreenArea primary_work_area() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display == nullptr ? nullptr : gdk_display_get_primary_monitor(display);
    // Without a primary monitor, the first monitor is used; without a display, the area stays
    // empty, which makes window_geometry skip the overflow step.
    if (monitor == nullptr && display != nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return ScreenArea{};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return ScreenArea{area.x, area.y, area.width, area.height};
}

void apply_geometry(GtkWindow* window, const context::WindowDefinition& definition) {
    const WindowGeometry geometry = window_geometry(definition, primary_work_area());
    gtk_window_set_default_size(window, geometry.width, geometry.height);
    // A window that cannot be resized also gets its size as its minimum request, pinning it to the
    // initial size.
    if (!definition.resizable) gtk_widget_set_size_request(GTK_WIDGET(window), geometry.width, geometry.height);

    GdkGeometry hints{};
    int mask = 0;
    if (geometry.min_width || geometry.min_height) {
        // An open bound falls back to the window's own minimum request (-1).
        hints.min_width = geometry.min_width.value_or(-1);
        hints.min_height = geometry.min_height.value_or(-1);
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (geometry.max_width || geometry.max_height) {
        // An open maximum becomes G_MAXINT, which leaves that side unbounded.
        hints.max_width = geometry.max_width.value_or(G_MAXINT);
        hints.max_height = geometry.max_height.value_or(G_MAXINT);
        mask |= GDK_HINT_MAX_SIZE;
    }
    // Hints are set only when some bound exists, with mask bits just for the kinds of bound given.
    if (mask != 0) gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));

    switch (geometry.placement) {
        case Placement::centred:
            gtk_window_set_position(window, GTK_WIN_POS_CENTER);
            break;
        case Placement::at_position:
            gtk_window_move(window, geometry.x, geometry.y);
            break;
        case Placement::toolkit_default:
            break;
    }
}

void apply_transparency(GtkWindow* window) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
    // When the screen offers no RGBA visual, the default visual stays in place.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window), visual);
    // App-paintable stops GTK from drawing the window's own background over the transparent one.
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
}

// Ctrl with plus, minus or 0 zooms the page in, out, or back.
gboolean on_zoom_key(GtkWidget* /*window*/, GdkEventKey* event, gpointer view) noexcept {
    // Without Ctrl, the key passes on untouched.
    if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
    auto* web_view = WEBKIT_WEB_VIEW(view);
    const double zoom = webkit_web_view_get_zoom_level(web_view);
    switch (event->keyval) {
        case GDK_KEY_plus:
        // = shares the unshifted key with + on common layouts, so Ctrl+= zooms in too.
        case GDK_KEY_equal:
        case GDK_KEY_KP_Add:
            webkit_web_view_set_zoom_level(web_view, zoom * kZoomStep);
            // Returning TRUE ends the key's handling here, so the window does not pass it on to
            // the page.
            return TRUE;
        case GDK_KEY_minus:
        case GDK_KEY_KP_Subtract:
            webkit_web_view_set_zoom_level(web_view, zoom / kZoomStep);
            return TRUE;
        case GDK_KEY_0:
        case GDK_KEY_KP_0:
            webkit_web_view_set_zoom_level(web_view, 1.0);
            return TRUE;
        default:
            return FALSE;
    }
}

gboolean on_delete_refused(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer /*unused*/) noexcept {
    // Returning TRUE from delete-event keeps the window from being destroyed, so close requests do
    // nothing.
    return TRUE;
}

// Which window-manager functions the window offers (all, less the ones the
// definition switches off).
void apply_functions(GtkWindow* window, const context::WindowDefinition& definition) {
    int excluded = 0;
    if (!definition.minimizable) excluded |= GDK_FUNC_MINIMIZE;
    if (!definition.maximizable) excluded |= GDK_FUNC_MAXIMIZE;
    if (!definition.closable) excluded |= GDK_FUNC_CLOSE;
    if (excluded == 0) return;
    // The GDK window exists only once the widget is realized, so it is realized here, after the
    // content has been added.
    gtk_widget_realize(GTK_WIDGET(window));
    gdk_window_set_functions(gtk_widget_get_window(GTK_WIDGET(window)),
                             static_cast<GdkWMFunction>(GDK_FUNC_ALL | excluded));
}

}  // namespace

GtkWindow* make_window(const WindowRequest& request, GtkWidget* content, GtkWindow* parent) {
    const context::WindowDefinition& definition = request.definition;
    GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, definition.title.c_str());
    if (parent != nullptr) gtk_window_set_transient_for(window, parent);
    apply_geometry(window, definition);
    gtk_window_set_resizable(window, definition.resizable ? TRUE : FALSE);
    gtk_window_set_decorated(window, definition.decorations ? TRUE : FALSE);
    gtk_window_set_deletable(window, definition.closable ? TRUE : FALSE);
    // Besides hiding the close button, this handler refuses close requests from the window
    // manager.
    if (!definition.closable) g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_refused), nullptr);
    gtk_window_set_focus_on_map(window, definition.focus ? TRUE : FALSE);
    gtk_window_set_accept_focus(window, definition.focusable ? TRUE : FALSE);
    gtk_window_set_keep_above(window, definition.alwaysOnTop ? TRUE : FALSE);
    gtk_window_set_keep_below(window, definition.alwaysOnBottom ? TRUE : FALSE);
    gtk_window_set_skip_taskbar_hint(window, definition.skipTaskbar ? TRUE : FALSE);
    // Skipping the taskbar also keeps the window out of the pager.
    gtk_window_set_skip_pager_hint(window, definition.skipTaskbar ? TRUE : FALSE);
    if (definition.visibleOnAllWorkspaces) gtk_window_stick(window);
    if (definition.theme) {
        // This is the process-wide GTK setting, so it affects every window, not just this one.
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                     *definition.theme == context::Theme::dark ? TRUE : FALSE, nullptr);
    }
    if (definition.transparent) apply_transparency(window);
    if (request.icon != nullptr) {
        if (const auto icon = pixbuf_from_icon(*request.icon)) gtk_window_set_icon(window, icon.get());
    }
    // The handler casts its data to a WebKitWebView, so `content` must be a web view when zoom
    // keys are on.
    if (definition.zoomHotkeysEnabled) g_signal_connect(window, "key-press-event", G_CALLBACK(on_zoom_key), content);
    gtk_container_add(GTK_CONTAINER(window), content);
    apply_functions(window, definition);
    return window;
}

void show_window(const context::WindowDefinition& definition, GtkWindow* window) {
    // Maximise and full screen are requested before showing, so the window maps in that state.
    if (definition.maximized) gtk_window_maximize(window);
    if (definition.fullscreen) gtk_window_fullscreen(window);
    if (!definition.visible) return;
    gtk_widget_show_all(GTK_WIDGET(window));
    // The window is raised and focused only when the definition asks for focus.
    if (definition.focus) gtk_window_present(window);
}

}  // namespace velmo::shell::gtk
