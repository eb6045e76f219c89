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

// Ends the wait for a window's document that gets no answer, where the
// window has nothing else to show: a load of the main document that starts
// while no page of the application is on screen (the first load, "Try
// again", the loads that bring the application back) and is still under way
// `limit` after its start or its last redirect, with no response and no
// request for authentication, calls `expired` with the address it waited
// for. A load that starts while a page of the application is shown (a link,
// a form, a reload, a script) keeps that page on screen while it waits, as a
// browser does, and is never cut off.
class LoadTimeLimit {
public:
    // `application_shown` tells whether a page of the application is on
    // screen; it is asked when a load starts.
    LoadTimeLimit(WebKitWebView* view, std::chrono::seconds limit, std::function<bool()> application_shown,
                  std::function<void(const std::string&)> expired);
    ~LoadTimeLimit();

    LoadTimeLimit(const LoadTimeLimit&) = delete;
    LoadTimeLimit& operator=(const LoadTimeLimit&) = delete;

    // For the view's "load-changed", "decide-policy" and "authenticate"
    // signals and the timer.
    void navigation_decided(const char* address);
    void load_changed(WebKitLoadEvent event);
    void answered();
    void expire();

private:
    void start();
    void stop();

    GObjectPtr<WebKitWebView> view_;
    std::chrono::seconds limit_;
    std::function<bool()> application_shown_;
    std::function<void(const std::string&)> expired_;
    // The address of the last navigation let through, until its load
    // starts or is redirected.
    std::string requested_;
    // The address the limited load waits for.
    std::string address_;
    // Running while the limit holds for the load under way.
    guint timer_ = 0;
};

}  // namespace velmo::shell::gtk
