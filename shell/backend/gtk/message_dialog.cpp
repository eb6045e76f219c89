#include "shell/backend/gtk/message_dialog.h"

#include <gtk/gtk.h>

#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {
namespace {

std::string escaped(const std::string& text) {
    const GText markup(g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size())));
    return markup.get();
}

gboolean on_activate_link(GtkLabel* /*label*/, const gchar* address, gpointer dialog) noexcept {
    const auto& shown = *static_cast<const MessageDialog*>(dialog);
    if (shown.on_link_activated) shown.on_link_activated(address);
    return TRUE;  // handled here: the toolkit opens nothing and the dialog stays
}

// The label that shows the dialog's primary text.
GtkLabel* primary_label(GtkMessageDialog* dialog) {
    GtkWidget* area = gtk_message_dialog_get_message_area(dialog);
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    GtkLabel* label = nullptr;
    for (GList* child = children; child != nullptr && label == nullptr; child = child->next) {
        if (GTK_IS_LABEL(child->data)) label = GTK_LABEL(child->data);
    }
    g_list_free(children);
    return label;
}

// GTK 3 draws no picture for a message dialog's type any more: the theme's
// standard icon goes beside the text, where the toolkit used to put it.
void add_icon(GtkMessageDialog* dialog, const char* icon_name) {
    GtkWidget* row = gtk_widget_get_parent(gtk_message_dialog_get_message_area(dialog));
    if (!GTK_IS_BOX(row)) return;
    GtkWidget* image = gtk_image_new_from_icon_name(icon_name, GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
    gtk_widget_show(image);
}

}  // namespace

std::string dialog_markup(const MessageDialog& dialog) {
    const std::string link = escaped(dialog.link);
    return escaped(dialog.text_before_link) + "<a href=\"" + link + "\">" + link + "</a>" +
           escaped(dialog.text_after_link);
}

void run_message_dialog(const MessageDialog& dialog) {
    // The error icon is the only one dialogs ask for.
    GtkWidget* widget = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, nullptr);
    add_icon(GTK_MESSAGE_DIALOG(widget), "dialog-error");
    gtk_window_set_title(GTK_WINDOW(widget), dialog.title.c_str());
    gtk_message_dialog_set_markup(GTK_MESSAGE_DIALOG(widget), dialog_markup(dialog).c_str());
    if (GtkLabel* label = primary_label(GTK_MESSAGE_DIALOG(widget))) {
        g_signal_connect(label, "activate-link", G_CALLBACK(on_activate_link),
                         const_cast<MessageDialog*>(&dialog));
    }
    gtk_window_set_deletable(GTK_WINDOW(widget), dialog.cancellable ? TRUE : FALSE);
    gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER);
    // Escape and the close box answer "deleted"; only OK closes a dialog that
    // cannot be cancelled.
    while (gtk_dialog_run(GTK_DIALOG(widget)) != GTK_RESPONSE_OK && !dialog.cancellable) {
    }
    gtk_widget_destroy(widget);
}

}  // namespace velmo::shell::gtk
