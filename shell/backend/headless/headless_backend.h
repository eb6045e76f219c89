#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/backend/backend.h"

namespace velmo::shell::headless {

// Steps that a test scripts; the backend takes one per message, after the
// messages that were posted to it (quit, wake-ups), in order.

// A page of the labelled window posts `body` through the bridge.
struct PageMessageStep {
    std::string window_label;
    std::string page_address;
    std::string body;
};

// The user closes the labelled window: it is destroyed and reported.
struct CloseWindowStep {
    std::string window_label;
};

// A quit message arrives in the queue.
struct QuitStep {};

// A message that causes no report.
struct IdleStep {};

// Test code run on the loop thread as the dispatch of one message, outside
// any event of the shell (for example an exit request through a handle).
struct CallStep {
    std::function<void()> action;
};

using Step = std::variant<PageMessageStep, CloseWindowStep, QuitStep, IdleStep, CallStep>;

// A window with its web view, as the backend made it.
struct WindowRecord {
    WindowId id = 0;
    context::WindowDefinition definition;
    std::string address;
    std::vector<std::string> page_scripts;
    bool has_icon = false;
    std::string application_identifier;
    // What the web view would ask for its requests to the shell's own page
    // protocol.
    OwnPageServer own_pages;
    bool open = true;
    // Scripts run in its page, in order.
    std::vector<std::string> evaluated_scripts;
};

// A dialog as it was shown.
struct DialogRecord {
    std::string title;
    std::string text_before_link;
    std::string link;
    std::string text_after_link;
    MessageDialog::Icon icon = MessageDialog::Icon::error;
    MessageDialog::Buttons buttons = MessageDialog::Buttons::ok;
    bool cancellable = false;
};

// Everything the backend did, shared with the test, which keeps its share
// after the backend has gone into the shell.
struct HeadlessRecord {
    std::size_t probes = 0;
    std::size_t attachments = 0;
    std::vector<WindowRecord> windows;
    std::vector<DialogRecord> dialogs;
    std::vector<std::string> opened_addresses;
    std::size_t messages_taken = 0;
    std::size_t messages_consumed_by_hook = 0;
    std::atomic<std::size_t> quit_posts = 0;
    std::atomic<std::size_t> wakeup_posts = 0;

    const WindowRecord* window(const std::string& label) const;
};

struct HeadlessOptions {
    bool web_view_runtime_present = true;
    std::vector<Step> script;
    // Clicks on the link of each dialog before it is closed.
    std::size_t link_clicks_per_dialog = 0;
    // When set, window creation fails with this text.
    std::optional<std::string> window_creation_failure;
};

// A backend without a display: windows and web views are records, the
// message queue is a script. When the queue runs dry the process aborts with
// a line on standard error, since a real loop would wait forever.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options,
                             std::shared_ptr<HeadlessRecord> record = std::make_shared<HeadlessRecord>());

    const std::shared_ptr<HeadlessRecord>& record() const { return record_; }

    bool probe_web_view_runtime() override;
    void attach(BackendEvents& receiver, MessageHook hook) override;
    Dispatch dispatch_next_message() override;
    std::variant<WindowId, BackendError> create_window(const WindowRequest& request) override;
    void evaluate_script(WindowId window, std::string_view script) override;
    void show_dialog(const MessageDialog& dialog) override;
    void open_with_default_handler(std::string_view address) override;
    void post_quit() override;
    void post_wakeup() override;

private:
    enum class Posted { quit, wakeup };

    void take(PageMessageStep step);
    void take(CloseWindowStep step);
    WindowRecord* open_window(const std::string& label);

    HeadlessOptions options_;
    std::shared_ptr<HeadlessRecord> record_;
    std::deque<Step> script_;
    std::mutex posted_mutex_;  // posts may come from any thread
    std::deque<Posted> posted_;
    BackendEvents* receiver_ = nullptr;
    MessageHook hook_;
    WindowId next_id_ = 1;
};

// A factory that makes one headless backend with `options`, recording into
// `record`.
BackendFactory headless_factory(HeadlessOptions options, std::shared_ptr<HeadlessRecord> record);

}  // namespace velmo::shell::headless
