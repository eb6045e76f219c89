#pragma once

#include <string>
#include <string_view>

namespace velmo::context {

// The key under which an asset is stored and looked up: the path made
// absolute and written with "/" between its parts and none at the end
// ("index.html" -> "/index.html"). Both "/" and "\" separate parts; empty
// parts are skipped; "." and ".." stay as parts; a leading drive ("C:") or
// share ("\\server\share") prefix is kept as written, before the root.
std::string asset_key(std::string_view path);

}  // namespace velmo::context
