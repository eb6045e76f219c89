#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/own_pages/own_page_state.h"
#include "shell/own_pages/problem_page.h"

namespace velmo::shell::gtk {

// The background of the program's own pages in a window: the window's
// colour, or none at all for a transparent window.
std::optional<context::Color> own_page_background(const context::WindowDefinition& definition);

// Shows the program's own pages in a window's web view in place of the
// application's page, and knows whether the document shown is one of them.
class OwnPageView {
public:
    using Kind = OwnPageKind;

    explicit OwnPageView(WebKitWebView* view);
    ~OwnPageView();

    OwnPageView(const OwnPageView&) = delete;
    OwnPageView& operator=(const OwnPageView&) = delete;

    // Loads `page` as the view's document. Its address stays the view's
    // address, so a reload or a link to it loads the application again.
    void show(Kind kind, const ProblemPage& page);

    // Loads `address` in the view: the program's own loads other than its
    // pages go through here, so that a page still on its way is forgotten.
    void load(const std::string& address);

    // Which of the program's pages the view's committed document is.
    Kind shown() const { return state_.shown(); }
    // Whether the view's committed document is a page of the application.
    bool application_shown() const { return state_.application_shown(); }

    // For the view's signals.
    void load_committed();
    void web_process_ended() { state_.web_process_ended(); }

private:
    GObjectPtr<WebKitWebView> view_;
    OwnPageState state_;
    // The address the pending page was shown for.
    std::string pending_address_;
};

}  // namespace velmo::shell::gtk
