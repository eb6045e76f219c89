#pragma once

namespace velmo::shell {

// Which of the program's own pages a window shows.
enum class OwnPageKind { none, load_error, process_ended };

// What a window's web view shows, followed through its loads: one of the
// program's own pages, a page of the application, or nothing yet.
//
// The own page's load cannot be told from others by the order of the
// view's events: a navigation already under way when the program asks for
// its page may still report its start, and even its commit, after that
// request. So the page is recognised when it commits, by what it is: a
// document that no server sent, at the address it was shown for (the
// caller judges that). A show request stays pending until such a commit
// or a later load that the program itself asks for; a commit of anything
// else never counts as the own page.
class OwnPageState {
public:
    // The program asked the view to show one of its pages.
    void show_requested(OwnPageKind kind);
    // The program asked the view to load something else (a reload, the
    // address again): a pending own page will not be shown.
    void other_load_requested();
    // The view committed a document; `own_document` says whether it is a
    // document of the program's own (no server sent it) at the address of
    // the pending page.
    void committed(bool own_document);
    // The view's web process ended: nothing of the application is shown.
    void web_process_ended();

    // Which own page the committed document is.
    OwnPageKind shown() const { return shown_; }
    // Whether the committed document is the application's (not an own
    // page, not empty, not a page whose process ended).
    bool application_shown() const { return application_shown_; }

private:
    OwnPageKind pending_ = OwnPageKind::none;
    OwnPageKind shown_ = OwnPageKind::none;
    bool application_shown_ = false;
};

}  // namespace velmo::shell
