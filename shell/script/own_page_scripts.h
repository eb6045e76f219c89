#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/config/frontend_location.h"

namespace velmo::shell {

// The origins whose documents are the application's own, serialised as a
// page reads its own (scheme "://" host, then ":" port unless it is the
// scheme's default): the frontend's when it is a remote address, then the
// shell's own page origins.
std::vector<std::string> own_page_origins(const context::FrontendLocation* frontend);

// The two page scripts that take the place of the page bridge script: the
// bridge itself, run only in a top-level document whose origin is one of
// `origins`, then the refusing bridge (no key; every call refused), run only
// in every other one.
std::vector<std::string> isolated_bridge_scripts(std::string_view bridge_script,
                                                 const std::vector<std::string>& origins);

}  // namespace velmo::shell
