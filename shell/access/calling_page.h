#pragma once

#include <string_view>

#include "context/config/frontend_location.h"
#include "context/permissions/permission_records.h"

namespace velmo::shell {

// Whether the page at `page_address` is one of the application's own: same
// scheme, host and port as a remote frontend, or one of the shell's own local
// pages. An address that does not parse is never the application's.
bool is_application_page(std::string_view page_address, const context::FrontendLocation& frontend);

// Whether `grant` covers the calling page.
bool grant_applies(const context::CommandGrant& grant, std::string_view page_address,
                   bool application_page);

}  // namespace velmo::shell
