#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/config/security_settings.h"

namespace velmo::shell {

// One header of a response: name and value.
using ResponseHeader = std::pair<std::string, std::string>;

// The name of the shell's own custom header among the configured response
// headers.
inline constexpr std::string_view kShellCustomHeaderName = "Usher-Custom-Header";

// The configured headers that are set, in the settings' order: the eleven
// standard headers from "Access-Control-Allow-Credentials" to
// "X-Content-Type-Options", then the shell's own custom header.
std::vector<ResponseHeader> response_header_list(const context::ResponseHeaders& headers);

}  // namespace velmo::shell
