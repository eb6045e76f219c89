#pragma once

#include <string_view>

namespace velmo::shell::gtk {

// Whether `address` names a local file (the `file:` scheme, in any case).
// The window shows a remote application and nothing it does needs a local
// page, so no frame of it ever goes to one: a file dropped on a part of the
// page that takes no drops would otherwise replace the application.
bool is_local_file_address(std::string_view address);

}  // namespace velmo::shell::gtk
