/*
 * Brings a window's page back after WebKit's web process for it ends. The constructor hooks the
 * view's "web-process-terminated" signal to terminated(), which logs one line and then either
 * reloads the last known address through the own-page view or, once the reload limiter refuses,
 * shows a problem page in its place. The destructor unhooks the signal, so it must run before this
 * object's memory is released.
 */
#include "shell/backend/gtk/web_process_recovery.h"

#include <string>
#include <utility>

#include "shell/fixed_names.h"

namespace velmo::shell::gtk {
namespace {

// Plain-C trampoline for the signal; the user data is the WebProcessRecovery that registered it in
// the constructor.
void on_web_process_terminated(WebKitWebView* /*view*/, WebKitWebProcessTerminationReason reason,
                               gpointer recovery) noexcept {
    static_cast<WebProcessRecovery*>(recovery)->terminated(reason);
}

}  // namespace

const char* termination_reason(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "it crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "it used more memory than allowed";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "the program ended it";
    }
    // Reached for any reason value outside the three handled cases.
    return "for a reason WebKit does not name";
}

// Takes its own reference on the view, so view_ stays valid for the signal connection and for
// reading the address even after other owners drop theirs.
WebProcessRecovery::WebProcessRecovery(WebKitWebView* view, OwnPageView& own_page, std::string window_label,
                                       std::string product_name, std::string address,
                                       std::optional<context::Color> background,
                                       platform::NonBlockingWriter& lines)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      own_page_(own_page),
      window_label_(std::move(window_label)),
      product_name_(std::move(product_name)),
      address_(std::move(address)),
      background_(background),
      lines_(lines) {
    // Connecting with `this` as data lets the destructor remove exactly this handler by that same
    // data.
    g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
}

WebProcessRecovery::~WebProcessRecovery() { g_signal_handlers_disconnect_by_data(view_.get(), this); }

void WebProcessRecovery::terminated(WebKitWebProcessTerminationReason reason) {
    // A null or empty address (nothing loaded yet) keeps the previous one, so the reload goes to
    // the last page actually shown.
    if (const gchar* current = webkit_web_view_get_uri(view_.get()); current != nullptr && *current != '\0') {
        address_ = current;
    }
    const char* why = termination_reason(reason);
    // Asked once per termination, so every termination counts toward the limiter whether or not it
    // leads to a reload.
    const bool reload = limiter_.allow(ReloadLimiter::Clock::now());
    lines_.write(std::string(kShellName) + ": the web process of window \"" + window_label_ + "\" ended (" + why +
                 "); " + (reload ? "reloading its page" : "it ended too often, so its page is not reloaded") + "\n");
    if (reload) {
        own_page_.load(address_);
        return;
    }
    // The program's own page is shown once; if even its process ends, the
    // window stays empty but can still be closed.
    if (own_page_.shown() == OwnPageView::Kind::process_ended) return;
    own_page_.show(OwnPageView::Kind::process_ended,
                   ProblemPage{product_name_ + " stopped reloading the application", address_,
                               std::string("Its page stopped working again and again; the last time, ") + why +
                                   ".",
                               background_});
}

}  // namespace velmo::shell::gtk
