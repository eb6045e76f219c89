#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>

namespace velmo::shell::gtk {

// Long enough for a loaded machine; a wait that ends here is a failure.
inline constexpr std::chrono::seconds kWaitBound{30};

// Runs the main loop until `done` holds or `bound` passes; whether it held.
inline bool run_main_loop_until(const std::function<bool()>& done, std::chrono::steady_clock::duration bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return true;
}

// Runs the main loop until `done` holds or kWaitBound passes.
inline bool wait_until(const std::function<bool()>& done) { return run_main_loop_until(done, kWaitBound); }

// Runs the main loop for `time`.
inline void run_for(std::chrono::steady_clock::duration time) {
    run_main_loop_until([] { return false; }, time);
}

// A web view in a shown window of its own, as a window of the program holds
// it; the window goes with this.
struct ShownView {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());

    ShownView() {
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
        gtk_widget_show_all(window);
    }
    ~ShownView() { gtk_widget_destroy(window); }

    ShownView(const ShownView&) = delete;
    ShownView& operator=(const ShownView&) = delete;
};

}  // namespace velmo::shell::gtk
