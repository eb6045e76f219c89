#pragma once

#include "context/permissions/permission_records.h"

namespace velmo::context {

// The root module "core" and the nine command modules, inserted in key order.
// Each command module holds, for each command, an "allow-" and a "deny-"
// entry named by the command in kebab-case (allow- entries first, both runs in
// command order), and its default set in its stored order.
PermissionCatalogue make_permission_catalogue();

}  // namespace velmo::context
