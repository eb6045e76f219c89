#pragma once

#include <webkit2/webkit2.h>

#include "shell/assets/own_page_response.h"

namespace velmo::shell::gtk {

// Serves the shell's own page protocol ("usher:") in `context`: each request
// is answered by `server` with its body, MIME type, status 200 and headers,
// or fails when `server` has nothing for it. The scheme is marked secure,
// since its pages come from the program itself. Call once per context.
void serve_own_pages(WebKitWebContext* context, OwnPageServer server);

}  // namespace velmo::shell::gtk
