/*
 * Parses the scheme with GLib and compares it ignoring case, so "FILE:" counts and an address
 * without a scheme does not.
 */
#include "shell/backend/gtk/local_file_address.h"

#include <glib.h>

#include <string>

#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {

bool is_local_file_address(std::string_view address) {
    const std::string text(address);
    const GText scheme(g_uri_parse_scheme(text.c_str()));
    return scheme && g_ascii_strcasecmp(scheme.get(), "file") == 0;
}

}  // namespace velmo::shell::gtk
