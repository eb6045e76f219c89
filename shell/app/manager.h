#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/application_context.h"
#include "shell/backend/backend.h"
#include "shell/bridge/page_diagnostics.h"
#include "shell/app/builder.h"
#include "shell/app/hooks.h"
#include "shell/locked.h"
#include "shell/menu/menu.h"
#include "shell/app/module_store.h"
#include "shell/app/state_store.h"

namespace velmo::shell {

// Open windows (or web views) by label.
using WindowTable = std::map<std::string, WindowId>;

// What the shell needs to prepare and answer pages.
struct PagePart {
    std::string bridge_script;
    std::string invoke_key;
    CommandHandler command_handler;
    std::shared_ptr<Locked<std::vector<WebViewEventListener>>> event_listeners;
    Locked<WindowTable> web_views;
    std::optional<PageLoadHook> page_load_hook;
    std::optional<CommandResponder> command_responder;
    Locked<std::map<std::string, CustomProtocol>> custom_protocols;
};

struct WindowPart {
    std::optional<context::AppIcon> default_icon;
    std::shared_ptr<Locked<std::vector<WindowEventListener>>> event_listeners;
    Locked<WindowTable> windows;
};

struct MenuPart {
    // Shared with the menu-accelerator hook.
    std::shared_ptr<Locked<MenuMap>> menus = std::make_shared<Locked<MenuMap>>();
    Locked<std::optional<Menu>> application_menu;
    Locked<std::vector<MenuEventListener>> global_listeners;
    Locked<std::map<std::string, std::vector<MenuEventListener>>> window_listeners;
};

// The page-side names under which emitted events reach the page.
struct EventListenerNames {
    std::string function_name = "__internal_unstable_listeners_function_id__";
    std::string object_name = "__internal_unstable_listeners_object_id__";
};

// Objects that pages hold by id; none in this program.
using ResourceTable = std::map<std::uint32_t, std::shared_ptr<void>>;

// The shell's one shared record, held by the application, its handle, every
// module and every window. The application keeps it for the whole run; when
// the application ends (with the run's handler just before the process ends,
// a start-up failure unwinding, or a test), it lets the modules go, and the
// manager goes with its last share.
class Manager {
public:
    // Moves the context's members and the builder's page, listener, protocol,
    // state and module parts in. The builder's setup step stays behind for
    // the application.
    Manager(context::ApplicationContext context, ShellBuilder& builder);

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    context::AppConfig config;
    PagePart page;
    context::PackageIdentity package_identity;
    std::string invoke_key;
    std::optional<std::vector<std::uint8_t>> app_icon_bytes;
    WindowPart window;
    MenuPart menu;
    EventListenerNames listeners;
    std::shared_ptr<StateStore> states;
    context::AssetProvider asset_provider;
    // How pages are isolated from the native side: the pattern that the
    // configuration's security settings name.
    std::shared_ptr<const context::PagePattern> pattern;
    std::shared_ptr<const std::optional<std::reference_wrapper<const std::vector<std::string_view>>>>
        extra_page_scripts;
    std::shared_ptr<Locked<ResourceTable>> resources;
    Locked<context::AccessAuthority> access_authority;
    ModuleStore modules;
    std::optional<ChannelInterceptor> channel_interceptor;
    std::atomic<bool> restart_on_exit{false};
    // The lines about page messages that the bridge ignores.
    Locked<bridge::PageDiagnostics> page_diagnostics;
};

// The module's entry in the configuration's `plugins`: a copy of its value,
// or null when there is none.
nlohmann::json plugin_settings_of(const Manager& manager, std::string_view module_name);

}  // namespace velmo::shell
