#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "context/config/window_definition.h"
#include "context/icon/app_icon.h"
#include "shell/assets/own_page_response.h"

namespace velmo::shell {

// A window (with its web view) as the backend knows it; assigned by the
// backend, never reused within a process.
using WindowId = std::uint64_t;

// A failure of the backend, as text for the shell's error.
struct BackendError {
    std::string message;
};

// What the shell asks for when it opens a window.
struct WindowRequest {
    // The window's definition: label, size, position, title, flags.
    const context::WindowDefinition& definition;
    // The address the web view loads, already resolved by the shell.
    std::string address;
    // Scripts added to every page of this web view at document start, before
    // any script of the page, in this order (the bridge script first).
    std::vector<std::string> page_scripts;
    // The window icon, when the shell has one.
    const context::AppIcon* icon = nullptr;
    // The application's identifier; it names the web view's default data and
    // cache folders.
    std::string application_identifier;
    // Answers the requests of the web view to the shell's own page protocol.
    OwnPageServer own_pages;
    // The product's name, which the backend's own pages show.
    std::string product_name;
};

// A message that a page posted through the bridge's native channel.
struct PageMessage {
    WindowId window = 0;
    // The address of the page (the document) that sent it.
    std::string page_address;
    // The message body exactly as the page posted it.
    std::string body;
};

// One message that the backend took from the thread's queue, shown to the
// shell's message hook before it is dispatched.
struct NativeMessage {
    // The window the message is addressed to, when it has one.
    std::optional<WindowId> window;
};

// Sees every message before dispatch; returns true to consume it (the
// backend then does not dispatch it).
using MessageHook = std::function<bool(const NativeMessage&)>;

// What a modal message dialog shows. The text is text_before_link, then
// `link` shown as a hyperlink whose target is `link` itself, then
// text_after_link.
struct MessageDialog {
    enum class Icon { error };
    enum class Buttons { ok };

    std::string title;
    std::string text_before_link;
    std::string link;
    std::string text_after_link;
    Icon icon = Icon::error;
    Buttons buttons = Buttons::ok;
    // Escape and the close box close the dialog.
    bool cancellable = true;
    // Called on the loop thread for each click on the link; the dialog stays
    // open.
    std::function<void(std::string_view address)> on_link_activated;
};

// Where the backend reports what happened. Every call arrives on the loop
// thread, from inside a call of the shell into the backend (usually
// dispatch_next_message; a modal dialog may also deliver reports).
class BackendEvents {
public:
    virtual ~BackendEvents() = default;

    // A page posted a message through the bridge.
    virtual void page_message(PageMessage message) = 0;
    // A window and its web view are gone (closed by the user or the system).
    // The id is not used again.
    virtual void window_destroyed(WindowId window) = 0;
    // The message that one post_wakeup() call asked for has been taken.
    virtual void wakeup() = 0;
};

// The mechanics of one windowing toolkit. The shell's event loop owns one
// backend for the life of the process and holds every rule (start order,
// panic slot, exit control); a backend only does what it is asked and reports
// back. Every method runs on the loop thread unless it says otherwise.
class Backend {
public:
    enum class Dispatch {
        // A message was taken and handled (or consumed by the hook).
        handled,
        // The quit message was taken: the loop ends with 0.
        quit,
    };

    virtual ~Backend() = default;

    // Called once, first, while the shell creates its event loop. Answers
    // whether the web-view runtime is installed and usable; the shell keeps
    // the answer for the life of the process and never asks again.
    virtual bool probe_web_view_runtime() = 0;

    // Called once, right after the probe. `receiver` and `hook` outlive the
    // backend's use of them; the backend keeps both.
    virtual void attach(BackendEvents& receiver, MessageHook hook) = 0;

    // Blocks until the next message of the thread's queue, shows it to the
    // hook, and dispatches it unless the hook consumed it. Handles exactly one
    // message; reports that it causes go to the receiver before this returns.
    virtual Dispatch dispatch_next_message() = 0;

    // Creates a window with its web view, shown as the definition says, and
    // starts loading the request's address. Only called when the probe found
    // the runtime. Does not report the new window to the receiver.
    virtual std::variant<WindowId, BackendError> create_window(const WindowRequest& request) = 0;

    // Runs `script` in the current page of the window's web view; the result is
    // not awaited. Ignored when the window is gone.
    virtual void evaluate_script(WindowId window, std::string_view script) = 0;

    // Shows a modal dialog with no owner window and returns when it is closed.
    virtual void show_dialog(const MessageDialog& dialog) = 0;

    // Opens `address` with the system's default handler (a new process, the
    // address passed as one argument, never through a command interpreter).
    virtual void open_with_default_handler(std::string_view address) = 0;

    // Any thread: puts the quit message into the loop thread's queue.
    virtual void post_quit() = 0;

    // Any thread: puts one message of the loop's own into the queue; taking it
    // calls receiver.wakeup() once. Each call gives exactly one such message.
    virtual void post_wakeup() = 0;

    // Called once when the loop has ended and the process is about to end:
    // whatever the backend still has under way ends now, with the word it
    // owes the user (a download's line), rather than silently with the process.
    virtual void end_of_run() {}
};

// The program's one choice of backend, made when the shell is assembled.
using BackendFactory = std::function<std::unique_ptr<Backend>()>;

}  // namespace velmo::shell
