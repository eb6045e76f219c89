#pragma once

#include <string>
#include <string_view>

namespace velmo::shell::gtk {

// What the program does with a response before the view shows it.
enum class ResponseAction {
    webkit_default,  // WebKit's own handling: shown, or a frame's download
    download,        // saved as a download; the page on screen stays
    own_page,        // the program's own page says what came instead
};

// A main document's response of a type the view cannot show is saved as a
// download while a page of the application is on screen, as a browser
// does; with none (the first load, a reload of the program's own page)
// the window would stay empty, so its own page says why. Frames and
// responses the view can show are left to WebKit.
ResponseAction response_action(bool main_frame_document, bool type_supported, bool application_shown);

// The reason the program's own page gives for such a response.
std::string unshowable_response_reason(std::string_view mime_type);

}  // namespace velmo::shell::gtk
