#pragma once

#include <optional>

#include "context/config/frontend_location.h"
#include "context/config/window_definition.h"
#include "platform/url/url.h"

namespace velmo::shell {

// The address a window loads. External and custom-scheme addresses load
// unchanged. An application path is read against the frontend address when
// the pages come from a remote address, otherwise against
// `embedded_asset_origin` (the shell's own origin for pages held in the
// program): "index.html" loads that base itself, any other path is resolved
// against it as a relative reference.
platform::UrlParseResult resolve_window_address(const context::WindowAddress& address,
                                                const std::optional<context::FrontendLocation>& frontend,
                                                const platform::Url& embedded_asset_origin);

}  // namespace velmo::shell
