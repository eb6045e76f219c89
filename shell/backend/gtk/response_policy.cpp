/*
 * Chooses a response's handling from its facts, and words the reason given for one the window
 * cannot show.
 */
#include "shell/backend/gtk/response_policy.h"

namespace velmo::shell::gtk {

ResponseAction response_action(const ResponseFacts& facts) {
    // Example: an attachment in the main frame gives download with the application shown, own_page
    // without.
    if (!facts.main_frame_document || (facts.type_supported && !facts.attachment)) {
        return ResponseAction::webkit_default;
    }
    return facts.application_shown ? ResponseAction::download : ResponseAction::own_page;
}

std::string unshowable_response_reason(std::string_view mime_type) {
    const std::string type = mime_type.empty() ? std::string("of no stated type") : std::string(mime_type);
    return "It answered with something this window cannot show (" + type + ").";
}

}  // namespace velmo::shell::gtk
