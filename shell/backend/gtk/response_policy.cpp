#include "shell/backend/gtk/response_policy.h"

namespace velmo::shell::gtk {

ResponseAction response_action(bool main_frame_document, bool type_supported, bool application_shown) {
    if (!main_frame_document || type_supported) return ResponseAction::webkit_default;
    return application_shown ? ResponseAction::download : ResponseAction::own_page;
}

std::string unshowable_response_reason(std::string_view mime_type) {
    const std::string type = mime_type.empty() ? std::string("of no stated type") : std::string(mime_type);
    return "It answered with something this window cannot show (" + type + ").";
}

}  // namespace velmo::shell::gtk
