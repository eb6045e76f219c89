#pragma once

#include <span>
#include <string_view>

namespace velmo::context {

// The fixed content of one built-in command module; its entries follow from
// the command names by the permission rule.
struct ModuleContent {
    std::string_view key;
    // snake_case names in ascending byte order, which is also the order of
    // their entries in the module.
    std::span<const std::string_view> commands;
    // "allow-" identifiers of the default set, in the set's own stored order.
    std::span<const std::string_view> default_members;
};

inline constexpr std::string_view kRootModuleKey = "core";

// Default set of the root module: one "<module key>:default" per command module.
std::span<const std::string_view> root_default_members();

// The nine command modules, in key order.
std::span<const ModuleContent> command_modules();

}  // namespace velmo::context
