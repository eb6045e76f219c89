/*
 * Checks the permission catalogue from make_permission_catalogue: ten modules keyed "core" and
 * "core:" names, iterated in byte order. Each module other than "core" holds an "allow-" and a
 * "deny-" entry for each command, all allow entries first. Each entry names only its own command,
 * in kebab-case, and a "default" set lists chosen allow entries. "core" holds only a default set
 * that names the other modules' default sets. The expectations are written out in full here and
 * also compared with command_modules(), and the last tests check that make_access_authority holds
 * this catalogue and grants nothing.
 */
#include "context/permissions/permission_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "context/permissions/access_authority.h"
#include "context/permissions/catalogue_content.h"
#include "shell/fixed_names.h"

namespace velmo::context {
namespace {

using Texts = std::vector<std::string>;

// Replaces each underscore with a hyphen, for example "set_as_window_menu" to
// "set-as-window-menu", the spelling that entry identifiers use for command names.
std::string kebab_case(std::string_view snake_case) {
    std::string kebab{snake_case};
    std::replace(kebab.begin(), kebab.end(), '_', '-');
    return kebab;
}

// gtest builds the fixture anew for each test, so every test reads a freshly made catalogue.
class PermissionCatalogueTest : public ::testing::Test {
protected:
    const PermissionCatalogue catalogue = make_permission_catalogue();

    // Throws instead of returning null, so a missing module fails the test with its key in the
    // message rather than dereferencing a null pointer.
    const ModuleManifest& module(std::string_view key) const {
        const ModuleManifest* found = catalogue.find(key);
        if (found == nullptr) {
            throw std::runtime_error("no module " + std::string{key});
        }
        return *found;
    }

    // Lists identifiers in the manifest's iteration order, which is the order the ordering tests
    // compare.
    static Texts entry_keys(const ModuleManifest& manifest) {
        Texts keys;
        for (const auto& [key, entry] : manifest.permissions) {
            keys.push_back(key);
        }
        return keys;
    }
};

// "core" is a prefix of every other key, so it sorts first; the rest follow the byte order of what
// comes after "core:".
TEST_F(PermissionCatalogueTest, IteratesModulesInKeyOrder) {
    Texts keys;
    for (const auto& [key, manifest] : catalogue) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (Texts{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                           "core:resources", "core:tray", "core:webview", "core:window"}));
}

struct ModuleCase {
    std::string_view key;
    // Every command, in the order of its entries.
    Texts commands;
    // The default set's members, in their stored order.
    Texts default_members;
};

// Each module's whole content, written from the modules' command lists.
const std::vector<ModuleCase>& module_cases() {
    // A static local, so the table is built on the first call and shared by later calls. Each
    // command list is written in byte order, the order the entries must follow.
    static const std::vector<ModuleCase> cases = {
        {"core:app",
         {"app_hide", "app_show", "bundle_type", "default_window_icon", "exit", "fetch_data_store_identifiers",
          "identifier", "name", "register_listener", "remove_data_store", "remove_listener", "set_app_theme",
          "set_dock_visibility", "supports_multiple_windows", "usher_version", "version"},
         {"allow-version", "allow-name", "allow-usher-version", "allow-identifier",
          "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
          "allow-supports-multiple-windows"}},
        {"core:event",
         {"emit", "emit_to", "listen", "unlisten"},
         {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
        {"core:image",
         {"from_bytes", "from_path", "new", "rgba", "size"},
         {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
        {"core:menu",
         {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
          "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
          "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
          "set_text", "text"},
         {"allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove",
          "allow-remove-at", "allow-items", "allow-get", "allow-popup", "allow-create-default",
          "allow-set-as-app-menu", "allow-set-as-window-menu", "allow-text", "allow-set-text",
          "allow-is-enabled", "allow-set-enabled", "allow-set-accelerator",
          "allow-set-as-windows-menu-for-nsapp", "allow-set-as-help-menu-for-nsapp",
          "allow-is-checked", "allow-set-checked", "allow-set-icon"}},
        {"core:path",
         {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"},
         {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
          "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute"}},
        {"core:resources", {"close"}, {"allow-close"}},
        {"core:tray",
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
          "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
          "set_visible"},
         {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
          "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
          "allow-set-icon-as-template", "allow-set-icon-with-as-template",
          "allow-set-show-menu-on-left-click"}},
        {"core:webview",
         {"clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
          "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
          "set_webview_background_color", "set_webview_focus", "set_webview_position", "set_webview_size",
          "set_webview_zoom", "webview_close", "webview_hide", "webview_position", "webview_show",
          "webview_size"},
         {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
          "allow-internal-toggle-devtools"}},
        {"core:window",
         {"activity_name", "available_monitors", "center", "close", "create", "current_monitor",
          "cursor_position", "destroy", "get_all_windows", "hide", "inner_position", "inner_size",
          "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
          "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
          "is_resizable", "is_visible", "maximize", "minimize", "monitor_from_point", "outer_position",
          "outer_size", "primary_monitor", "request_user_attention", "scale_factor", "scene_identifier",
          "set_always_on_bottom", "set_always_on_top", "set_background_color", "set_badge_count",
          "set_badge_label", "set_closable", "set_content_protected", "set_cursor_grab", "set_cursor_icon",
          "set_cursor_position", "set_cursor_visible", "set_decorations", "set_effects", "set_enabled",
          "set_focus", "set_focusable", "set_fullscreen", "set_fullscreen_on_monitor", "set_icon",
          "set_ignore_cursor_events", "set_max_size", "set_maximizable", "set_min_size", "set_minimizable",
          "set_overlay_icon", "set_position", "set_progress_bar", "set_resizable", "set_shadow",
          "set_simple_fullscreen", "set_size", "set_size_constraints", "set_skip_taskbar", "set_theme",
          "set_title", "set_title_bar_style", "set_visible_on_all_workspaces", "show", "start_dragging",
          "start_resize_dragging", "theme", "title", "toggle_maximize", "unmaximize", "unminimize"},
         {"allow-get-all-windows", "allow-scale-factor", "allow-inner-position",
          "allow-outer-position", "allow-inner-size", "allow-outer-size", "allow-is-fullscreen",
          "allow-is-minimized", "allow-is-maximized", "allow-is-focused", "allow-is-decorated",
          "allow-is-resizable", "allow-is-maximizable", "allow-is-minimizable", "allow-is-closable",
          "allow-is-visible", "allow-is-enabled", "allow-title", "allow-current-monitor",
          "allow-primary-monitor", "allow-monitor-from-point", "allow-available-monitors",
          "allow-cursor-position", "allow-theme", "allow-is-always-on-top", "allow-activity-name",
          "allow-scene-identifier", "allow-internal-toggle-maximize"}},
    };
    return cases;
}

// For each module, builds the expected triples. For commands {"emit", "emit_to"} they are
// allow-emit, allow-emit-to, deny-emit, deny-emit-to, each with its command on the matching side.
// The module keys met along the way, after "core", are compared at the end with the catalogue's
// keys, so an extra or missing module or a wrong table order fails.
TEST_F(PermissionCatalogueTest, EachModuleHoldsExactlyItsCommandsAndDefaultSet) {
    Texts modules{"core"};
    for (const ModuleCase& expected : module_cases()) {
        SCOPED_TRACE(expected.key);
        modules.emplace_back(expected.key);
        const ModuleManifest& manifest = module(expected.key);
        // Every "allow-" entry, then every "deny-" entry, each in command order
        // and holding its one command: (identifier, allowed, denied).
        std::vector<std::tuple<std::string, Texts, Texts>> expected_entries;
        // true runs first, so every allow entry is expected before any deny entry.
        for (const bool allows : {true, false}) {
            for (const std::string& command : expected.commands) {
                expected_entries.emplace_back((allows ? "allow-" : "deny-") + kebab_case(command),
                                              allows ? Texts{command} : Texts{}, allows ? Texts{} : Texts{command});
            }
        }
        std::vector<std::tuple<std::string, Texts, Texts>> entries;
        for (const auto& [key, entry] : manifest.permissions) {
            entries.emplace_back(key, entry.commands_allowed, entry.commands_denied);
        }
        EXPECT_EQ(entries, expected_entries);
        // Every non-root module must carry a default set; later tests dereference default_set
        // without checking on the strength of this.
        ASSERT_TRUE(manifest.default_set.has_value());
        EXPECT_EQ(manifest.default_set->identifier, "default");
        EXPECT_EQ(manifest.default_set->description, "");
        EXPECT_EQ(manifest.default_set->members, expected.default_members);
        EXPECT_TRUE(manifest.permission_sets.empty());
        EXPECT_FALSE(manifest.global_scope_schema.has_value());
    }
    Texts keys;
    for (const auto& [key, manifest] : catalogue) keys.push_back(key);
    EXPECT_EQ(keys, modules);
}

TEST_F(PermissionCatalogueTest, RootModuleHoldsOnlyItsDefaultSet) {
    const ModuleManifest& root = module("core");
    EXPECT_TRUE(root.permissions.empty());
    EXPECT_FALSE(root.permissions.contains("allow-new"));
    EXPECT_TRUE(root.permission_sets.empty());
    EXPECT_FALSE(root.global_scope_schema.has_value());
    ASSERT_TRUE(root.default_set.has_value());
    EXPECT_EQ(root.default_set->identifier, "default");
    EXPECT_EQ(root.default_set->description, "");
    EXPECT_EQ(root.default_set->members,
              (Texts{"core:path:default", "core:event:default", "core:window:default",
                     "core:webview:default", "core:app:default", "core:image:default",
                     "core:resources:default", "core:menu:default", "core:tray:default"}));
    // Each member names the default set of a module that exists.
    for (const std::string& member : root.default_set->members) {
        // Strips the trailing ":default" by length: "core:path:default" is 17 characters, minus 8
        // leaves "core:path". This relies on each member ending in ":default", as the list above
        // does.
        const std::string key = member.substr(0, member.size() - std::string_view{":default"}.size());
        EXPECT_TRUE(catalogue.contains(key)) << member;
    }
}

// Commands are counted from commands_allowed only, so each is counted once: 165 commands give 330
// entries, one allow and one deny each. The default members add up over the nine other modules,
// for example 8 from core:app and 28 from core:window, to 92.
TEST_F(PermissionCatalogueTest, TotalsMatchTheModuleCount) {
    std::size_t commands = 0;
    std::size_t permissions = 0;
    std::size_t default_members = 0;
    for (const auto& [key, manifest] : catalogue) {
        permissions += manifest.permissions.size();
        // "core" is skipped because its default set names other modules' sets, not its own
        // entries.
        if (key != "core") {
            default_members += manifest.default_set->members.size();
        }
        for (const auto& [identifier, entry] : manifest.permissions) {
            commands += entry.commands_allowed.size();
        }
    }
    EXPECT_EQ(catalogue.size(), 10U);
    EXPECT_EQ(commands, 165U);
    EXPECT_EQ(permissions, 330U);
    EXPECT_EQ(default_members, 92U);
}

TEST_F(PermissionCatalogueTest, EveryEntryAllowsOrDeniesExactlyItsOwnCommand) {
    for (const auto& [module_key, manifest] : catalogue) {
        for (const auto& [key, entry] : manifest.permissions) {
            SCOPED_TRACE(module_key + " " + key);
            EXPECT_EQ(entry.identifier, key);
            EXPECT_FALSE(entry.version.has_value());
            EXPECT_FALSE(entry.description.has_value());
            EXPECT_FALSE(entry.scope_allowed.has_value());
            EXPECT_FALSE(entry.scope_denied.has_value());
            EXPECT_FALSE(entry.platforms.has_value());
            // The prefix decides which list must hold the one command; the other list must be
            // empty.
            const bool allows = key.starts_with("allow-");
            ASSERT_TRUE(allows || key.starts_with("deny-"));
            const Texts& named = allows ? entry.commands_allowed : entry.commands_denied;
            const Texts& other = allows ? entry.commands_denied : entry.commands_allowed;
            EXPECT_TRUE(other.empty());
            ASSERT_EQ(named.size(), 1U);
            const std::string& command = named.front();
            // Commands hold only lowercase letters and underscores, so no command contains a
            // hyphen and an identifier maps back to exactly one command.
            EXPECT_TRUE(std::all_of(command.begin(), command.end(),
                                    [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }));
            // find('-') stops at the hyphen after "allow" or "deny", so the rest must be the kebab
            // form: "deny-set-size" leaves "set-size".
            EXPECT_EQ(key.substr(key.find('-') + 1), kebab_case(command));
            // Its counterpart stands beside it.
            EXPECT_TRUE(manifest.permissions.contains((allows ? "deny-" : "allow-") + kebab_case(command)));
        }
    }
}

struct EntryCase {
    std::string_view module;
    std::string_view identifier;
    Texts allowed;
    Texts denied;
};

TEST_F(PermissionCatalogueTest, NamedEntriesHoldTheirCommand) {
    const EntryCase cases[] = {
        {"core:app", "allow-fetch-data-store-identifiers", {"fetch_data_store_identifiers"}, {}},
        {"core:app", "deny-fetch-data-store-identifiers", {}, {"fetch_data_store_identifiers"}},
        {"core:app", "allow-usher-version", {std::string{shell::kVersionCommand}}, {}},
        {"core:app", "deny-usher-version", {}, {std::string{shell::kVersionCommand}}},
        {"core:image", "allow-rgba", {"rgba"}, {}},
        {"core:image", "deny-rgba", {}, {"rgba"}},
        {"core:resources", "allow-close", {"close"}, {}},
        {"core:resources", "deny-close", {}, {"close"}},
        {"core:tray", "allow-set-menu", {"set_menu"}, {}},
        {"core:tray", "deny-set-menu", {}, {"set_menu"}},
        {"core:window", "allow-set-size", {"set_size"}, {}},
        {"core:window", "deny-set-size", {}, {"set_size"}},
        {"core:window", "allow-set-visible-on-all-workspaces", {"set_visible_on_all_workspaces"}, {}},
        {"core:window", "deny-hide", {}, {"hide"}},
    };
    for (const EntryCase& expected : cases) {
        SCOPED_TRACE(std::string{expected.module} + " " + std::string{expected.identifier});
        const PermissionEntry* entry = module(expected.module).permissions.find(expected.identifier);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->commands_allowed, expected.allowed);
        EXPECT_EQ(entry->commands_denied, expected.denied);
    }
}

struct PrefixOrderCase {
    std::string_view module;
    Texts in_order;
};

// Entries follow byte order of the snake_case commands, where a prefix comes first and '_' (0x5f)
// sorts before every lowercase letter: "set_size" comes before "set_size_constraints", which comes
// before "set_skip_taskbar".
TEST_F(PermissionCatalogueTest, ShorterNamesSortBeforeTheirLongerRelatives) {
    const PrefixOrderCase cases[] = {
        {"core:app", {"allow-remove-data-store", "allow-remove-listener"}},
        {"core:app", {"allow-set-app-theme", "allow-set-dock-visibility"}},
        {"core:app", {"allow-supports-multiple-windows", "allow-usher-version", "allow-version"}},
        {"core:event", {"allow-emit", "allow-emit-to"}},
        {"core:menu", {"allow-remove", "allow-remove-at"}},
        {"core:menu", {"allow-set-as-window-menu", "allow-set-as-windows-menu-for-nsapp"}},
        {"core:path", {"allow-resolve", "allow-resolve-directory"}},
        {"core:tray",
         {"allow-set-icon", "allow-set-icon-as-template", "allow-set-icon-with-as-template"}},
        {"core:tray", {"allow-set-title", "allow-set-tooltip"}},
        {"core:webview", {"allow-create-webview", "allow-create-webview-window"}},
        {"core:window", {"allow-set-focus", "allow-set-focusable"}},
        {"core:window", {"allow-set-fullscreen", "allow-set-fullscreen-on-monitor"}},
        {"core:window", {"allow-set-size", "allow-set-size-constraints", "allow-set-skip-taskbar"}},
    };
    for (const PrefixOrderCase& expected : cases) {
        SCOPED_TRACE(expected.module);
        const Texts keys = entry_keys(module(expected.module));
        // Starts at -1, so the first identifier may sit at position 0, and each next one must sit
        // strictly later.
        std::ptrdiff_t previous = -1;
        for (const std::string& identifier : expected.in_order) {
            const auto place = std::find(keys.begin(), keys.end(), identifier);
            ASSERT_NE(place, keys.end()) << identifier;
            EXPECT_GT(place - keys.begin(), previous) << identifier;
            previous = place - keys.begin();
        }
    }
}

TEST_F(PermissionCatalogueTest, AllowEntriesRunBeforeDenyEntriesInCommandOrder) {
    for (const ModuleContent& content : command_modules()) {
        SCOPED_TRACE(content.key);
        // The command list is in strict byte order, so inserting in list order
        // is inserting in key order.
        EXPECT_TRUE(std::adjacent_find(content.commands.begin(), content.commands.end(),
                                       [](std::string_view a, std::string_view b) {
                                           return !BytewiseLess{}(a, b);
                                       }) == content.commands.end());
        Texts expected;
        for (const std::string_view prefix : {"allow-", "deny-"}) {
            for (const std::string_view command : content.commands) {
                expected.push_back(std::string{prefix} + kebab_case(command));
            }
        }
        EXPECT_EQ(entry_keys(module(content.key)), expected);
    }
}

// Every default member must be an allow entry of the same module and appear only once in the set.
TEST_F(PermissionCatalogueTest, DefaultSetsNameOnlyAllowEntriesOfTheirOwnModule) {
    for (const auto& [key, manifest] : catalogue) {
        if (key == "core") {
            continue;
        }
        SCOPED_TRACE(key);
        const Texts& members = manifest.default_set->members;
        for (const std::string& member : members) {
            EXPECT_TRUE(member.starts_with("allow-")) << member;
            EXPECT_TRUE(manifest.permissions.contains(member)) << member;
            EXPECT_EQ(std::count(members.begin(), members.end(), member), 1) << member;
        }
    }
}

struct MembershipCase {
    std::string_view module;
    std::string_view identifier;
    bool is_default;
};

// Membership differs between modules even for the same identifier: allow-set-icon is in
// core:tray's default set but not in core:window's.
TEST_F(PermissionCatalogueTest, DefaultMembershipFollowsEachModulesOwnChoice) {
    const MembershipCase cases[] = {
        {"core:app", "allow-exit", false},
        {"core:app", "allow-default-window-icon", false},
        {"core:app", "allow-usher-version", true},
        {"core:tray", "allow-set-icon", true},
        {"core:tray", "allow-set-title", true},
        {"core:window", "allow-set-icon", false},
        {"core:window", "allow-set-title", false},
        {"core:window", "allow-internal-toggle-maximize", true},
        {"core:window", "allow-toggle-maximize", false},
        {"core:window", "allow-theme", true},
        {"core:window", "allow-set-theme", false},
        {"core:webview", "allow-print", false},
        {"core:webview", "allow-create-webview", false},
        {"core:webview", "allow-clear-all-browsing-data", false},
    };
    for (const MembershipCase& expected : cases) {
        SCOPED_TRACE(std::string{expected.module} + " " + std::string{expected.identifier});
        const ModuleManifest& manifest = module(expected.module);
        ASSERT_TRUE(manifest.permissions.contains(expected.identifier));
        const Texts& members = manifest.default_set->members;
        EXPECT_EQ(std::find(members.begin(), members.end(), expected.identifier) != members.end(),
                  expected.is_default);
    }
}

struct SharedIdentifierCase {
    std::string_view identifier;
    Texts modules;
};

// Holders are collected in catalogue iteration order, which is why each expected module list is
// written in byte order.
TEST_F(PermissionCatalogueTest, SharedIdentifiersStandOnlyInTheirOwnModules) {
    const SharedIdentifierCase cases[] = {
        {"allow-new", {"core:image", "core:menu", "core:tray"}},
        {"allow-set-icon", {"core:menu", "core:tray", "core:window"}},
        {"allow-close", {"core:resources", "core:window"}},
    };
    for (const SharedIdentifierCase& expected : cases) {
        SCOPED_TRACE(expected.identifier);
        Texts holders;
        std::vector<const PermissionEntry*> entries;
        for (const auto& [key, manifest] : catalogue) {
            if (const PermissionEntry* entry = manifest.permissions.find(expected.identifier)) {
                holders.push_back(key);
                entries.push_back(entry);
            }
        }
        EXPECT_EQ(holders, expected.modules);
        // Each module holds an entry of its own.
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end());
    }
}

// The authority must hold a catalogue equal to a fresh build and start with no allowed or denied
// commands and no scopes. Its global scope cache must be unlocked, not poisoned and empty, and
// app_commands_guarded must be false.
TEST(AccessAuthority, HoldsTheCatalogueAndGrantsNothing) {
    const AccessAuthority authority = make_access_authority();
    EXPECT_EQ(authority.catalogue, make_permission_catalogue());
    EXPECT_EQ(authority.catalogue.size(), 10U);
    EXPECT_TRUE(authority.allowed_commands.empty());
    EXPECT_TRUE(authority.denied_commands.empty());
    EXPECT_TRUE(authority.command_scopes.empty());
    EXPECT_TRUE(authority.global_scopes.empty());
    EXPECT_TRUE(authority.command_scope_cache.empty());
    EXPECT_FALSE(authority.global_scope_cache.is_locked());
    EXPECT_FALSE(authority.global_scope_cache.is_poisoned());
    EXPECT_EQ(authority.global_scope_cache.size(), 0U);
    EXPECT_FALSE(authority.app_commands_guarded);
}

// Two builds compare equal under AccessAuthority's ==, so a build holds nothing that differs from
// one call to the next as far as that comparison sees.
TEST(AccessAuthority, TwoBuildsAreEqual) { EXPECT_EQ(make_access_authority(), make_access_authority()); }

}  // namespace
}  // namespace velmo::context
