/*
 * Runs the shell's windows on GTK 3 and WebKitGTK. Every toolkit event and every posted wakeup
 * passes the message hook before anything else sees it. Each window's page messages, destruction
 * and scripts go through a heap record that its signal handlers get as user data. Records live in
 * windows_, keyed by id, from creation until the window's "destroy" signal takes them out. Quit
 * and wakeup posts may come from any thread: they queue under a mutex and are taken one per idle
 * callback on the loop's thread, where dispatch_next_message reports a taken quit.
 */
#include "shell/backend/gtk/gtk_backend.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <utility>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/backend/gtk/load_error_page.h"
#include "shell/backend/gtk/message_dialog.h"
#include "shell/backend/gtk/own_page.h"
#include "shell/backend/gtk/page_dialogs.h"
#include "shell/backend/gtk/web_view_setup.h"
#include "shell/backend/gtk/web_process_recovery.h"
#include "shell/backend/gtk/webkit_runtime.h"
#include "shell/backend/gtk/window_setup.h"
#include "shell/shell_panic.h"

namespace velmo::shell::gtk {

// One open window, the user data of its signal handlers.
struct GtkWindowRecord {
    GtkBackend* backend = nullptr;
    WindowId id = 0;
    std::string label;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    // Kept so that its handlers can be disconnected whatever the web view's
    // state.
    GObjectPtr<WebKitUserContentManager> content;
    // The program's own pages in place of a page that cannot be shown.
    std::unique_ptr<OwnPageView> own_page;
    // Both hold the own page by reference; own_page is declared before them, and members are
    // destroyed in reverse order, so it outlives them.
    std::unique_ptr<LoadErrorHandling> load_errors;
    std::unique_ptr<WebProcessRecovery> process_recovery;
};

namespace {

// The toolkit's callbacks are C frames: nothing may unwind through them.
void on_gdk_event(GdkEvent* event, gpointer backend) noexcept {
    static_cast<GtkBackend*>(backend)->deliver_event(event);
}

void on_script_message(WebKitUserContentManager* /*content*/, WebKitJavascriptResult* result,
                       gpointer window) noexcept {
    auto& record = *static_cast<GtkWindowRecord*>(window);
    // A value other than a text is passed on as an empty text, which the
    // bridge refuses like any other malformed message.
    record.backend->deliver_page_message(record, posted_text(result).value_or(std::string()));
}

void on_window_destroy(GtkWidget* /*widget*/, gpointer window) noexcept {
    auto& record = *static_cast<GtkWindowRecord*>(window);
    record.backend->window_destroyed(record);
}

gboolean on_posted(gpointer backend) noexcept {
    static_cast<GtkBackend*>(backend)->take_posted();
    return G_SOURCE_REMOVE;
}

}  // namespace

// lines_ is declared before print_spool_ in the class, so it is already built when the spool,
// given the user's runtime directory, takes it.
GtkBackend::GtkBackend() : print_spool_(std::make_shared<PrintSpool>(g_get_user_runtime_dir(), lines_)) {
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        shell_panic("cannot open the display: GTK could not be initialised (is DISPLAY set, and is the X "
                    "server or Wayland compositor reachable?)");
    }
}

GtkBackend::~GtkBackend() {
    // Cleared first, so no event reaches the backend while its members are being destroyed.
    gdk_event_handler_set(nullptr, nullptr, nullptr);
    for (auto& [id, record] : windows_) {
        // Handlers of windows still open are detached before windows_ frees their records, so no
        // later signal from a content manager or a window calls into a freed record.
        g_signal_handlers_disconnect_by_data(record->content.get(), record.get());
        g_signal_handlers_disconnect_by_data(record->window, record.get());
    }
}

bool GtkBackend::probe_web_view_runtime() { return web_view_runtime_usable(); }

void GtkBackend::attach(BackendEvents& receiver, MessageHook hook) {
    receiver_ = &receiver;
    hook_ = std::move(hook);
    // Every event of the toolkit passes the hook before it is dispatched.
    gdk_event_handler_set(&on_gdk_event, this, nullptr);
}

Backend::Dispatch GtkBackend::dispatch_next_message() {
    // Reset before the iteration: take_posted sets it only when it takes a quit during this call,
    // so Dispatch::quit reflects this iteration alone.
    quit_taken_ = false;
    g_main_context_iteration(nullptr, TRUE);
    return quit_taken_ ? Dispatch::quit : Dispatch::handled;
}

std::variant<WindowId, BackendError> GtkBackend::create_window(const WindowRequest& request) {
    // Ids count up from 1: the first window gets 1, the second 2.
    const WindowId id = next_id_++;
    auto record = std::make_unique<GtkWindowRecord>();
    record->backend = this;
    record->id = id;
    record->label = request.definition.label;

    WebViewParts parts = make_web_view(
        request, contexts_.context_for(request.definition, request.application_identifier, request.own_pages),
        print_spool_);
    record->view = parts.view;
    record->content = std::move(parts.content);
    // The record's address stays the same after the unique_ptr moves into windows_, so it stays
    // valid as user data; only messages for the handler named "usher" reach on_script_message.
    g_signal_connect(record->content.get(), "script-message-received::usher", G_CALLBACK(on_script_message),
                     record.get());
    const auto background = own_page_background(request.definition);
    record->own_page = std::make_unique<OwnPageView>(record->view);
    record->load_errors =
        std::make_unique<LoadErrorHandling>(record->view, *record->own_page, request.product_name, background);
    record->process_recovery = std::make_unique<WebProcessRecovery>(
        record->view, *record->own_page, record->label, request.product_name, request.address, background,
        lines_);

    GtkWindow* parent = nullptr;
    // With no parent asked for, or no open window of that label, the window has none; when several
    // share the label, the last in id order wins.
    if (request.definition.parent) {
        for (const auto& [other_id, other] : windows_) {
            if (other->label == *request.definition.parent) parent = other->window;
        }
    }
    record->window = make_window(request, GTK_WIDGET(parts.view), parent);
    g_signal_connect(record->window, "destroy", G_CALLBACK(on_window_destroy), record.get());

    // The record is in windows_ before the load starts and the window is shown, so events from
    // then on map to its id.
    GtkWindowRecord& added = *windows_.emplace(id, std::move(record)).first->second;
    webkit_web_view_load_uri(added.view, request.address.c_str());
    show_window(request.definition, added.window);
    return id;
}

void GtkBackend::evaluate_script(WindowId window, std::string_view script) {
    // An id of an unknown or destroyed window is ignored.
    if (GtkWindowRecord* record = find(window)) run_script(record->view, script);
}

void GtkBackend::show_dialog(const MessageDialog& dialog) { run_message_dialog(dialog); }

void GtkBackend::open_with_default_handler(std::string_view address) {
    const std::string text(address);
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error) != FALSE) return;
    g_clear_error(&error);
    // No handler registered with GIO: the desktop's opener, given the address
    // as its one argument (no command interpreter in between).
    gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(text.c_str()), nullptr};
    // A failure here is dropped as well: the error is cleared and the caller is not told.
    g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    g_clear_error(&error);
}

void GtkBackend::post_quit() {
    {
        const std::lock_guard lock(posted_mutex_);
        // The entry goes in under the lock before its idle source is added, so each callback finds
        // at least the entry that scheduled it; g_idle_add may be called from any thread.
        posted_.push_back(Posted::quit);
    }
    g_idle_add(&on_posted, this);
}

void GtkBackend::post_wakeup() {
    {
        const std::lock_guard lock(posted_mutex_);
        posted_.push_back(Posted::wakeup);
    }
    g_idle_add(&on_posted, this);
}

void GtkBackend::end_of_run() {
    // Also run by the termination watch when SIGTERM arrives.
    downloads_.end_all();
    print_spool_->remove_all();
}

void GtkBackend::take_posted() {
    Posted posted;
    {
        const std::lock_guard lock(posted_mutex_);
        // One entry per idle callback, oldest first, so a wakeup posted before a quit is handled
        // before it.
        if (posted_.empty()) return;
        posted = posted_.front();
        posted_.pop_front();
    }
    if (posted == Posted::quit) {
        // Only recorded here; dispatch_next_message turns it into Dispatch::quit once its
        // iteration returns.
        quit_taken_ = true;
        return;
    }
    // A wakeup is offered to the hook as an empty native message first; if the hook claims it, the
    // receiver is not woken.
    if (hook_ && hook_(NativeMessage{})) return;
    if (receiver_ != nullptr) receiver_->wakeup();
}

void GtkBackend::deliver_event(GdkEvent* event) {
    if (hook_) {
        NativeMessage message;
        // An event for a child GdkWindow is traced to its toplevel and matched against each
        // record's window, so message.window names the shell window; an event with no GdkWindow,
        // or for an unknown toplevel, keeps NativeMessage's default.
        if (GdkWindow* target = event->any.window; target != nullptr) {
            GdkWindow* toplevel = gdk_window_get_toplevel(target);
            for (const auto& [id, record] : windows_) {
                if (gtk_widget_get_window(GTK_WIDGET(record->window)) == toplevel) message.window = id;
            }
        }
        // A hook that returns true consumes the event: no close handling and no GTK dispatch.
        if (hook_(message)) return;
    }
    // When carry_out_close_request reports the event handled, GTK never sees it.
    if (carry_out_close_request(event)) return;
    gtk_main_do_event(event);
}

void GtkBackend::deliver_page_message(GtkWindowRecord& window, std::string body) {
    // The program's own pages call nothing; the bridge that every page gets
    // is not theirs to use.
    if (receiver_ == nullptr || window.own_page->shown() != OwnPageView::Kind::none) return;
    // The calling page is the web view's current address, never what the
    // message says about itself.
    const gchar* address = webkit_web_view_get_uri(window.view);
    // A view with no address yet gives an empty text.
    receiver_->page_message(PageMessage{window.id, address == nullptr ? std::string() : address, std::move(body)});
}

void GtkBackend::window_destroyed(GtkWindowRecord& window) {
    const WindowId id = window.id;
    // The record is freed when this call returns, so the content manager's handlers that point at
    // it must go first.
    g_signal_handlers_disconnect_by_data(window.content.get(), &window);
    // Out of the map before the receiver is told, so find(id) already gives nullptr during
    // receiver_->window_destroyed.
    const auto node = windows_.extract(id);  // keeps the record alive until we return
    if (receiver_ != nullptr) receiver_->window_destroyed(id);
}

GtkWindowRecord* GtkBackend::find(WindowId id) {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

BackendFactory gtk_backend_factory() {
    return [] { return std::make_unique<GtkBackend>(); };
}

}  // namespace velmo::shell::gtk
