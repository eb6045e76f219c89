// The smallest WebKitGTK program that shows a page in a window: the yardstick
// against which Velmo's start-up time and memory are measured.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

// Prints the final address only when a load finishes, ignoring the other load events, and flushes
// so a reader on a pipe sees the line at once rather than when the buffer fills.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer /*unused*/) {
    if (event == WEBKIT_LOAD_FINISHED) {
        std::printf("load-finished %s\n", webkit_web_view_get_uri(view));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the address, is accepted; anything else exits with status 2 before GTK
    // is touched.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ADDRESS\n", argv[0]);
        return 2;
    }
    // gtk_init_check returns false instead of aborting when no display can be opened, so the
    // program reports it and exits with status 1.
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "bare_webkit: cannot open the display\n");
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare_webkit");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 840);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    // Closing the window ends gtk_main, after which main returns 0.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_widget_show_all(window);

    gtk_main();
    return 0;
}
