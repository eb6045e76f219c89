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

// What the program knows of a response before the view shows it.
struct ResponseFacts {
    bool main_frame_document = false;
    bool type_supported = false;
    // The server asks for it to be saved ("Content-Disposition: attachment").
    bool attachment = false;
    // A page of the application is on screen.
    bool application_shown = false;
};

// A main document's response that the view cannot show (its type, or an
// attachment of any type) is saved as a download while a page of the
// application is on screen, as a browser does; with none (the first load,
// a reload of the program's own page) the window would stay empty, so its
// own page says why. Frames and responses the view shows are left to
// WebKit.
ResponseAction response_action(const ResponseFacts& facts);

// The reason the program's own page gives for such a response.
std::string unshowable_response_reason(std::string_view mime_type);

}  // namespace velmo::shell::gtk
