#pragma once

#include <webkit2/webkit2.h>

#include "shell/backend/gtk/gobject_ptr.h"
#include "shell/own_pages/problem_page.h"

namespace velmo::shell::gtk {

// The background of the program's own pages in a window: the window's
// colour, or none at all for a transparent window.
std::optional<context::Color> own_page_background(const context::WindowDefinition& definition);

// Shows the program's own pages in a window's web view in place of the
// application's page, and knows whether the document shown is one of them.
class OwnPageView {
public:
    enum class Kind { none, load_error, process_ended };

    explicit OwnPageView(WebKitWebView* view);
    ~OwnPageView();

    OwnPageView(const OwnPageView&) = delete;
    OwnPageView& operator=(const OwnPageView&) = delete;

    // Loads `page` as the view's document. Its address stays the view's
    // address, so a reload or a link to it loads the application again.
    void show(Kind kind, const ProblemPage& page);

    // Which of the program's pages the view's committed document is.
    Kind shown() const { return shown_; }

    // For the view's "load-changed" signal: a document was committed.
    void load_committed();

private:
    GObjectPtr<WebKitWebView> view_;
    Kind pending_ = Kind::none;
    Kind shown_ = Kind::none;
};

}  // namespace velmo::shell::gtk
