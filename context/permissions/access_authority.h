#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "context/permissions/ordered_map.h"
#include "context/permissions/permission_records.h"
#include "context/permissions/scope_cache.h"

namespace velmo::context {

// Command text exactly as a page sends it ("plugin:<module>|<command>", or a
// bare name for the application's own commands) to the grants that apply.
using CommandGrants = TextOrderedMap<std::vector<CommandGrant>>;

// What pages may call: the catalogue of what could be granted, and the
// permission table (allowed_commands, denied_commands) of what is granted.
// The shell keeps it behind a lock of its own and holds that lock while it
// decides a call.
struct AccessAuthority {
    PermissionCatalogue catalogue;
    CommandGrants allowed_commands;
    CommandGrants denied_commands;
    OrderedMap<std::uint64_t, ResolvedScope> command_scopes;  // by scope key
    TextOrderedMap<ResolvedScope> global_scopes;              // by module name
    OrderedMap<std::uint64_t, ScopeCache> command_scope_cache;
    ScopeCache global_scope_cache;
    // Set: bare commands need a grant even from the application's own pages.
    bool app_commands_guarded = false;

    friend bool operator==(const AccessAuthority&, const AccessAuthority&) = default;
};

// The catalogue of the shell's built-in modules, with a permission table that
// grants nothing.
AccessAuthority make_access_authority();

}  // namespace velmo::context
