#include "context/permissions/permission_catalogue.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "context/permissions/catalogue_content.h"

namespace velmo::context {
namespace {

constexpr std::string_view kAllowPrefix = "allow-";
constexpr std::string_view kDenyPrefix = "deny-";
constexpr std::string_view kDefaultSetIdentifier = "default";

// Texts are made once, at exactly their length.
std::string exact_text(std::string_view text) { return std::string{text}; }

std::string permission_identifier(std::string_view prefix, std::string_view command) {
    std::string identifier(prefix.size() + command.size(), '\0');
    const auto tail = std::copy(prefix.begin(), prefix.end(), identifier.begin());
    std::replace_copy(command.begin(), command.end(), tail, '_', '-');
    return identifier;
}

std::vector<std::string> text_list(std::span<const std::string_view> items) {
    std::vector<std::string> list;
    list.reserve(items.size());
    for (const std::string_view item : items) {
        list.push_back(exact_text(item));
    }
    return list;
}

PermissionSet default_set(std::span<const std::string_view> members) {
    return PermissionSet{
        .identifier = exact_text(kDefaultSetIdentifier),
        .description = std::string{},
        .members = text_list(members),
    };
}

void insert_entries(TextOrderedMap<PermissionEntry>& permissions, std::string_view prefix,
                    std::span<const std::string_view> commands) {
    const bool allows = prefix == kAllowPrefix;
    for (const std::string_view command : commands) {
        // Default-constructed, every optional member is absent and every list
        // empty; only the identifier and the one command name are filled in.
        // (Aggregate initialisation would zero the whole record first.)
        PermissionEntry entry;
        entry.identifier = permission_identifier(prefix, command);
        std::string key = entry.identifier;  // the map's key and the entry's member are two copies
        std::vector<std::string>& named = allows ? entry.commands_allowed : entry.commands_denied;
        named.reserve(1);
        named.emplace_back(command);
        // No identifier repeats within a module, so nothing ever comes back.
        permissions.insert(std::move(key), std::move(entry));
    }
}

ModuleManifest root_module() {
    ModuleManifest root;
    root.default_set = default_set(root_default_members());
    return root;
}

ModuleManifest make_module_manifest(const ModuleContent& content) {
    ModuleManifest module;
    module.default_set = default_set(content.default_members);
    module.permissions.reserve(2 * content.commands.size());
    insert_entries(module.permissions, kAllowPrefix, content.commands);
    insert_entries(module.permissions, kDenyPrefix, content.commands);
    return module;
}

}  // namespace

PermissionCatalogue make_permission_catalogue() {
    PermissionCatalogue catalogue;
    catalogue.reserve(1 + command_modules().size());
    catalogue.insert(exact_text(kRootModuleKey), root_module());
    for (const ModuleContent& content : command_modules()) {
        catalogue.insert(exact_text(content.key), make_module_manifest(content));
    }
    return catalogue;
}

}  // namespace velmo::context
