#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "platform/non_blocking_writer.h"

namespace velmo::shell::gtk {

// Where downloads are saved: the user's download folder (made when it is
// named but missing), or the home folder when the system names none or it
// cannot be made.
std::filesystem::path download_folder();

// Makes every download that starts in `context` safe for the files already
// there: it is saved in download_folder() under a safe name that nothing has
// yet, which the program creates itself so that WebKit only ever replaces,
// and on failure removes, that new file. One line on standard error names
// the saved file, or says that the download failed; it goes through `lines`,
// so a page that starts downloads can never make the program wait for
// whatever reads standard error. `lines` outlives the context.
void keep_downloads_safe(WebKitWebContext* context, platform::NonBlockingWriter& lines);

}  // namespace velmo::shell::gtk
