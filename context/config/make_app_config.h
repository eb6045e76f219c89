#pragma once

#include <string_view>

#include "context/config/app_config.h"

namespace velmo::context {

// Builds the application's configuration; `frontend_address` is the remote
// address of the web application. Panics when the address does not parse.
AppConfig make_app_config(std::string_view frontend_address);

}  // namespace velmo::context
