#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/permissions/ordered_map.h"

namespace velmo::context {

// A platform that a permission may be limited to.
enum class TargetPlatform : std::uint8_t { Windows, Linux, MacOs, Android, Ios };

// One permission of a module: which commands it allows or denies, and where.
struct PermissionEntry {
    std::optional<std::uint64_t> version;
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> commands_allowed;
    std::vector<std::string> commands_denied;
    std::optional<std::vector<nlohmann::json>> scope_allowed;
    std::optional<std::vector<nlohmann::json>> scope_denied;
    std::optional<std::vector<TargetPlatform>> platforms;

    friend bool operator==(const PermissionEntry&, const PermissionEntry&) = default;
};

// A named group of permission identifiers, kept in stored order.
struct PermissionSet {
    std::string identifier;
    std::string description;
    std::vector<std::string> members;

    friend bool operator==(const PermissionSet&, const PermissionSet&) = default;
};

// Everything one built-in command module defines.
struct ModuleManifest {
    std::optional<PermissionSet> default_set;
    TextOrderedMap<PermissionEntry> permissions;  // keyed by the entry's identifier
    TextOrderedMap<PermissionSet> permission_sets;
    std::optional<nlohmann::json> global_scope_schema;

    friend bool operator==(const ModuleManifest&, const ModuleManifest&) = default;
};

// Module key ("core", "core:app", ...) to the module's manifest.
using PermissionCatalogue = TextOrderedMap<ModuleManifest>;

// To which calling pages an allowance or a denial of a command applies.
struct CommandGrant {
    // The application's own pages: its frontend's origin and the shell's own
    // local pages.
    bool own_pages = false;
    // Origins ("scheme://host[:port]") of other pages that the grant covers.
    std::vector<std::string> remote_origins;

    friend bool operator==(const CommandGrant&, const CommandGrant&) = default;
};

// Scope values resolved from granted permissions.
struct ResolvedScope {
    std::vector<nlohmann::json> allowed;
    std::vector<nlohmann::json> denied;

    friend bool operator==(const ResolvedScope&, const ResolvedScope&) = default;
};

}  // namespace velmo::context
