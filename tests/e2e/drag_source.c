/* Another program's window that offers a file for dragging, as a file
 * manager does: text/uri-list naming the file given. It reports on
 * standard output, for the driver:
 *   "ready X Y"      the screen point to press on to start the drag,
 *   "action N"       the action the window under the pointer accepts
 *                    (0: none), each time it changes,
 *   "data-requested" when the drop target asks for the file's address,
 *   "drag-end" or "drag-failed N" when the drag is over. */
#include <gtk/gtk.h>

#include <stdio.h>

static const char* dropped_uri;

static void say(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

static void say_number(const char* name, int value) {
    printf("%s %d\n", name, value);
    fflush(stdout);
}

static void on_action_changed(GdkDragContext* context, GdkDragAction action, gpointer unused) {
    (void)context;
    (void)unused;
    say_number("action", (int)action);
}

static void on_drag_begin(GtkWidget* widget, GdkDragContext* context, gpointer unused) {
    (void)widget;
    (void)unused;
    g_signal_connect(context, "action-changed", G_CALLBACK(on_action_changed), NULL);
    say("drag-begin");
}

static void on_drag_data_get(GtkWidget* widget, GdkDragContext* context, GtkSelectionData* data, guint info,
                             guint time, gpointer unused) {
    (void)widget;
    (void)context;
    (void)info;
    (void)time;
    (void)unused;
    gchar* uris[] = {(gchar*)dropped_uri, NULL};
    gtk_selection_data_set_uris(data, uris);
    say("data-requested");
}

static void on_drag_end(GtkWidget* widget, GdkDragContext* context, gpointer unused) {
    (void)widget;
    (void)context;
    (void)unused;
    say("drag-end");
}

static gboolean on_drag_failed(GtkWidget* widget, GdkDragContext* context, GtkDragResult result, gpointer unused) {
    (void)widget;
    (void)context;
    (void)unused;
    say_number("drag-failed", (int)result);
    return TRUE; /* no animation back to the source */
}

static gboolean report_when_mapped(gpointer source) {
    GtkWidget* widget = GTK_WIDGET(source);
    if (!gtk_widget_get_mapped(widget)) return G_SOURCE_CONTINUE;
    gdk_display_sync(gtk_widget_get_display(widget));
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    printf("ready %d %d\n", x + box.x + box.width / 2, y + box.y + box.height / 2);
    fflush(stdout);
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE-URI\n", argv[0]);
        return 2;
    }
    dropped_uri = argv[1];
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Velmo drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 120);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* source = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(source), gtk_label_new("dropped.html"));
    gtk_container_add(GTK_CONTAINER(window), source);
    GtkTargetEntry targets[] = {{(gchar*)"text/uri-list", 0, 0}};
    gtk_drag_source_set(source, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY | GDK_ACTION_LINK);
    g_signal_connect(source, "drag-begin", G_CALLBACK(on_drag_begin), NULL);
    g_signal_connect(source, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
    g_signal_connect(source, "drag-end", G_CALLBACK(on_drag_end), NULL);
    g_signal_connect(source, "drag-failed", G_CALLBACK(on_drag_failed), NULL);

    gtk_widget_show_all(window);
    g_timeout_add(50, report_when_mapped, source);
    gtk_main();
    return 0;
}
