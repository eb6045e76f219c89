/*
 * A backend with no real windows, for running the shell without a display. Native messages come
 * from two sources. Messages posted through post_quit and post_wakeup are queued under a mutex and
 * always taken first. Otherwise the fixed script of steps from the options is used, one step per
 * call to dispatch_next_message. Every call counts itself in a HeadlessRecord shared with the
 * creator, which also holds the windows, scripts, dialogs and opened addresses, so the creator can
 * read back what happened.
 */
#include "shell/backend/headless/headless_backend.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace velmo::shell::headless {

// Finds the first window with the label, whether it is still open or closed.
const WindowRecord* HeadlessRecord::window(const std::string& label) const {
    for (const WindowRecord& w : windows) {
        if (w.definition.label == label) return &w;
    }
    return nullptr;
}

HeadlessBackend::HeadlessBackend(HeadlessOptions options, std::shared_ptr<HeadlessRecord> record)
    : options_(std::move(options)),
      record_(std::move(record)),
      script_(options_.script.begin(), options_.script.end()) {
    // The steps now live only in script_, queued front to back.
    options_.script.clear();
}

bool HeadlessBackend::probe_web_view_runtime() {
    ++record_->probes;
    return options_.web_view_runtime_present;
}

void HeadlessBackend::attach(BackendEvents& receiver, MessageHook hook) {
    ++record_->attachments;
    receiver_ = &receiver;
    hook_ = std::move(hook);
}

Backend::Dispatch HeadlessBackend::dispatch_next_message() {
    ++record_->messages_taken;
    std::optional<Posted> posted;
    {
        const std::lock_guard guard(posted_mutex_);
        // Only the pop happens under the lock; the message is handled after the lock is released.
        if (!posted_.empty()) {
            posted = posted_.front();
            posted_.pop_front();
        }
    }
    if (posted) {
        const Posted message = *posted;
        if (message == Posted::quit) return Dispatch::quit;
        // A posted message gives the hook an empty NativeMessage; a wakeup the hook does not take
        // goes to the receiver, when one is attached.
        if (hook_ && hook_(NativeMessage{})) {
            ++record_->messages_consumed_by_hook;
            return Dispatch::handled;
        }
        if (receiver_ != nullptr) receiver_->wakeup();
        return Dispatch::handled;
    }
    // An empty script with nothing posted has no message to give, so the process stops here
    // instead of returning.
    if (script_.empty()) {
        std::fputs("headless backend: the script has no further message; a real loop would wait forever\n",
                   stderr);
        std::fflush(stderr);
        std::abort();
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    // A quit step ends the loop without going through the hook.
    if (std::holds_alternative<QuitStep>(step)) return Dispatch::quit;

    NativeMessage native;
    if (const auto* page = std::get_if<PageMessageStep>(&step)) {
        // A step naming a window that is not open leaves native.window at its default for the
        // hook.
        if (const WindowRecord* w = open_window(page->window_label)) native.window = w->id;
    } else if (const auto* close = std::get_if<CloseWindowStep>(&step)) {
        if (const WindowRecord* w = open_window(close->window_label)) native.window = w->id;
    }
    // The hook sees the message first; when it takes it, the step's own effect (page message,
    // close or call) never happens.
    if (hook_ && hook_(native)) {
        ++record_->messages_consumed_by_hook;
        return Dispatch::handled;
    }

    if (auto* page = std::get_if<PageMessageStep>(&step)) {
        take(std::move(*page));
    } else if (auto* close = std::get_if<CloseWindowStep>(&step)) {
        take(std::move(*close));
    } else if (auto* call = std::get_if<CallStep>(&step)) {
        if (call->action) call->action();
    }
    return Dispatch::handled;
}

void HeadlessBackend::take(PageMessageStep step) {
    const WindowRecord* w = open_window(step.window_label);
    // Messages for a closed or unknown window, or arriving before attach, are dropped.
    if (w == nullptr || receiver_ == nullptr) return;
    receiver_->page_message(PageMessage{w->id, std::move(step.page_address), std::move(step.body)});
}

void HeadlessBackend::take(CloseWindowStep step) {
    WindowRecord* w = open_window(step.window_label);
    if (w == nullptr) return;
    // The window stays in the record, marked closed, so later steps using its label no longer find
    // it.
    w->open = false;
    if (receiver_ != nullptr) receiver_->window_destroyed(w->id);
}

WindowRecord* HeadlessBackend::open_window(const std::string& label) {
    for (WindowRecord& w : record_->windows) {
        // With several windows of one label, the first open one is used.
        if (w.open && w.definition.label == label) return &w;
    }
    return nullptr;
}

std::variant<WindowId, BackendError> HeadlessBackend::create_window(const WindowRequest& request) {
    // A configured failure returns the error and records no window.
    if (options_.window_creation_failure) return BackendError{*options_.window_creation_failure};
    WindowRecord w;
    // Ids come from a counter in this backend, in order of creation.
    w.id = next_id_++;
    w.definition = request.definition;
    w.address = request.address;
    w.page_scripts = request.page_scripts;
    w.has_icon = request.icon != nullptr;
    w.application_identifier = request.application_identifier;
    w.own_pages = request.own_pages;
    record_->windows.push_back(std::move(w));
    return record_->windows.back().id;
}

void HeadlessBackend::evaluate_script(WindowId window, std::string_view script) {
    for (WindowRecord& w : record_->windows) {
        // Scripts for a closed window are not recorded.
        if (w.id == window && w.open) w.evaluated_scripts.emplace_back(script);
    }
}

void HeadlessBackend::show_dialog(const MessageDialog& dialog) {
    record_->dialogs.push_back(DialogRecord{dialog.title, dialog.text_before_link, dialog.link,
                                            dialog.text_after_link, dialog.icon, dialog.buttons,
                                            dialog.cancellable});
    // Simulates the user clicking the link the configured number of times, but only when the
    // dialog has a handler.
    for (std::size_t i = 0; i < options_.link_clicks_per_dialog; ++i) {
        if (dialog.on_link_activated) dialog.on_link_activated(dialog.link);
    }
}

void HeadlessBackend::open_with_default_handler(std::string_view address) {
    record_->opened_addresses.emplace_back(address);
}

void HeadlessBackend::post_quit() {
    ++record_->quit_posts;
    const std::lock_guard guard(posted_mutex_);
    // Posting only queues the quit; the next call to dispatch_next_message sees it.
    posted_.push_back(Posted::quit);
}

void HeadlessBackend::post_wakeup() {
    ++record_->wakeup_posts;
    const std::lock_guard guard(posted_mutex_);
    posted_.push_back(Posted::wakeup);
}

BackendFactory headless_factory(HeadlessOptions options, std::shared_ptr<HeadlessRecord> record) {
    return [options = std::move(options), record = std::move(record)]() -> std::unique_ptr<Backend> {
        // The lambda is not mutable, so options is const here: each backend made gets its own copy
        // of the script, while all of them share one record.
        return std::make_unique<HeadlessBackend>(options, record);
    };
}

}  // namespace velmo::shell::headless
