// Shows the shell's missing-runtime dialog with the real backend and reports
// on standard output what it shows and each click on its link and its
// closing. Once the dialog is on screen it prints, for the driver:
//   "icon NAME" for each theme icon the dialog shows,
//   "link-at X Y" and "ok-at X Y", the screen points of the link and the OK
//   button, then "shown".
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "shell/backend/gtk/gtk_backend.h"
#include "shell/loop/missing_runtime_dialog.h"

namespace {

constexpr guint kPollMs = 50;

void report(const char* format, int x, int y) {
    std::printf(format, x, y);
    std::fflush(stdout);
}

// Every widget below `widget`, depth first, passed to `visit`.
template <class Visit>
void walk(GtkWidget* widget, Visit& visit) {
    visit(widget);
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next) walk(GTK_WIDGET(child->data), visit);
    g_list_free(children);
}

// The screen point of (x, y) in `widget`'s own coordinates.
bool screen_point(GtkWidget* widget, int x, int y, int& screen_x, int& screen_y) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int in_x = 0;
    int in_y = 0;
    if (!gtk_widget_translate_coordinates(widget, toplevel, x, y, &in_x, &in_y)) return false;
    int origin_x = 0;
    int origin_y = 0;
    gdk_window_get_origin(gtk_widget_get_window(toplevel), &origin_x, &origin_y);
    screen_x = origin_x + in_x;
    screen_y = origin_y + in_y;
    return true;
}

// The screen point of the middle of the link's first character in `label`.
bool link_point(GtkLabel* label, int& screen_x, int& screen_y) {
    PangoLayout* layout = gtk_label_get_layout(label);
    const char* text = pango_layout_get_text(layout);
    const char* link = std::strstr(text, "https://");
    if (link == nullptr) return false;
    PangoRectangle glyph{};
    pango_layout_index_to_pos(layout, static_cast<int>(link - text), &glyph);
    int layout_x = 0;
    int layout_y = 0;
    gtk_label_get_layout_offsets(label, &layout_x, &layout_y);
    // The offsets are in the coordinates of the label's window, which for a
    // label is its parent's: take them relative to the label first.
    GtkAllocation allocation{};
    gtk_widget_get_allocation(GTK_WIDGET(label), &allocation);
    return screen_point(GTK_WIDGET(label),
                        layout_x - allocation.x + PANGO_PIXELS(glyph.x + glyph.width / 2),
                        layout_y - allocation.y + PANGO_PIXELS(glyph.y + glyph.height / 2), screen_x, screen_y);
}

gboolean report_when_shown(gpointer /*unused*/) {
    GtkWidget* dialog = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        if (GTK_IS_MESSAGE_DIALOG(item->data)) dialog = GTK_WIDGET(item->data);
    }
    g_list_free(toplevels);
    if (dialog == nullptr || !gtk_widget_get_mapped(dialog)) return G_SOURCE_CONTINUE;
    // Everything asked of the X server so far has been done.
    gdk_display_sync(gtk_widget_get_display(dialog));

    int link_x = 0;
    int link_y = 0;
    bool link_found = false;
    auto visit = [&](GtkWidget* widget) {
        if (!gtk_widget_is_drawable(widget)) return;
        if (GTK_IS_IMAGE(widget) && gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
            const gchar* name = nullptr;
            gtk_image_get_icon_name(GTK_IMAGE(widget), &name, nullptr);
            if (name != nullptr && gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name)) {
                std::printf("icon %s\n", name);
            }
        }
        if (!link_found && GTK_IS_LABEL(widget)) link_found = link_point(GTK_LABEL(widget), link_x, link_y);
    };
    walk(dialog, visit);
    if (link_found) report("link-at %d %d\n", link_x, link_y);

    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    GtkAllocation box{};
    if (ok != nullptr) gtk_widget_get_allocation(ok, &box);
    int ok_x = 0;
    int ok_y = 0;
    if (ok != nullptr && screen_point(ok, box.width / 2, box.height / 2, ok_x, ok_y)) {
        report("ok-at %d %d\n", ok_x, ok_y);
    }
    std::printf("shown\n");
    std::fflush(stdout);
    return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
    velmo::shell::gtk::GtkBackend backend;
    velmo::shell::MessageDialog dialog = velmo::shell::missing_runtime_dialog(backend);
    dialog.on_link_activated = [](std::string_view address) {
        std::printf("link %.*s\n", static_cast<int>(address.size()), address.data());
        std::fflush(stdout);
    };
    g_timeout_add(kPollMs, &report_when_shown, nullptr);
    backend.show_dialog(dialog);
    std::printf("closed\n");
    return 0;
}
