#pragma once

#include <unistd.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/non_blocking_writer.h"
#include "platform/termination_request.h"
#include "shell/backend/backend.h"
#include "shell/backend/gtk/downloads.h"
#include "shell/backend/gtk/print_spool.h"
#include "shell/backend/gtk/web_contexts.h"

namespace velmo::shell::gtk {

struct GtkWindowRecord;

// The real backend: GTK 3 windows, each holding one WebKitGTK web view.
// Messages are the toolkit's events and the sources of GLib's main context;
// the page bridge is the script message handler "usher".
class GtkBackend final : public Backend {
public:
    // Opens the display; panics with a clear message when there is none.
    GtkBackend();
    ~GtkBackend() override;

    GtkBackend(const GtkBackend&) = delete;
    GtkBackend& operator=(const GtkBackend&) = delete;

    bool probe_web_view_runtime() override;
    void attach(BackendEvents& receiver, MessageHook hook) override;
    Dispatch dispatch_next_message() override;
    std::variant<WindowId, BackendError> create_window(const WindowRequest& request) override;
    void evaluate_script(WindowId window, std::string_view script) override;
    void show_dialog(const MessageDialog& dialog) override;
    void open_with_default_handler(std::string_view address) override;
    void post_quit() override;
    void post_wakeup() override;
    void end_of_run() override;

    // For the toolkit's callbacks.
    void deliver_event(GdkEvent* event);
    void deliver_page_message(GtkWindowRecord& window, std::string body);
    void window_destroyed(GtkWindowRecord& window);
    void take_posted();

private:
    enum class Posted { quit, wakeup };

    GtkWindowRecord* find(WindowId id);

    BackendEvents* receiver_ = nullptr;
    MessageHook hook_;
    // Lines the pages' doings cause on standard error (downloads, ended web
    // processes): written without ever waiting for the reader.
    platform::NonBlockingWriter lines_{STDERR_FILENO};
    Downloads downloads_{lines_};
    WebContexts contexts_{downloads_, lines_};
    // The files that pages pass through on their way to a printer. Shared
    // with the web views, which hold it weakly: a print that ends after the
    // backend sends nothing.
    std::shared_ptr<PrintSpool> print_spool_;
    // SIGTERM ends the run as the end of the event loop does (downloads under
    // way with their lines, spool files still being written), before the
    // process ends as the signal would have ended it.
    platform::TerminationWatch termination_{[this] { end_of_run(); }};
    std::map<WindowId, std::unique_ptr<GtkWindowRecord>> windows_;
    WindowId next_id_ = 1;
    bool quit_taken_ = false;
    std::mutex posted_mutex_;  // posts come from any thread
    std::deque<Posted> posted_;
};

// The factory that the shipped program uses.
BackendFactory gtk_backend_factory();

}  // namespace velmo::shell::gtk
