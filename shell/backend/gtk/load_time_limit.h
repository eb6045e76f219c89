#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>

#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {

// How long a window's document may go without an answer: from the start of
// its load (or a redirect) to its response.
inline constexpr std::chrono::seconds kDocumentAnswerTimeLimit{30};

// Ends the wait for a window's document that gets no answer: when a load
// of the main document is still under way `limit` after its start or
// its last redirect and no response has come, `expired` is called with the
// address it waited for.
class LoadTimeLimit {
public:
    LoadTimeLimit(WebKitWebView* view, std::chrono::seconds limit, std::function<void(const std::string&)> expired);
    ~LoadTimeLimit();

    LoadTimeLimit(const LoadTimeLimit&) = delete;
    LoadTimeLimit& operator=(const LoadTimeLimit&) = delete;

    // For the view's "load-changed" and "decide-policy" signals and the timer.
    void load_changed(WebKitLoadEvent event);
    void answered();
    void expire();

private:
    void stop();

    GObjectPtr<WebKitWebView> view_;
    std::chrono::seconds limit_;
    std::function<void(const std::string&)> expired_;
    std::string address_;
    guint timer_ = 0;
};

}  // namespace velmo::shell::gtk
