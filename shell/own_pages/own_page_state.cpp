#include "shell/own_pages/own_page_state.h"

namespace velmo::shell {

void OwnPageState::show_requested(OwnPageKind kind) { pending_ = kind; }

void OwnPageState::other_load_requested() { pending_ = OwnPageKind::none; }

void OwnPageState::committed(bool own_document) {
    if (own_document && pending_ != OwnPageKind::none) {
        shown_ = pending_;
        pending_ = OwnPageKind::none;
        application_shown_ = false;
        return;
    }
    // A document of the program's own that nothing asked for (one from
    // the history) is still not the application's.
    shown_ = OwnPageKind::none;
    application_shown_ = !own_document;
}

void OwnPageState::web_process_ended() { application_shown_ = false; }

}  // namespace velmo::shell
