#pragma once

#include <string>
#include <string_view>

#include "context/permissions/catalogue_content.h"
#include "context/permissions/permission_records.h"

namespace velmo::context {

// A snake_case command name with each underscore written as a hyphen.
std::string kebab_case(std::string_view snake_case_name);

// The module of one command module's content: for each command an "allow-"
// and a "deny-" entry (allow- entries first, both runs in command order), and
// the default set in its stored order.
ModuleManifest make_module_manifest(const ModuleContent& content);

// The root module "core" and the nine command modules, inserted in key order.
PermissionCatalogue make_permission_catalogue();

}  // namespace velmo::context
