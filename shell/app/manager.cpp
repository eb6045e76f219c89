/*
 * Assembles the manager from the application context and the builder, and looks up a module's
 * plugin settings. The constructor moves most parts in; the menu parts are filled through their
 * locks afterwards.
 */
#include "shell/app/manager.h"

#include <utility>

namespace velmo::shell {

// Members are set up in declaration order: page copies builder.invoke_key before the invoke_key
// member moves it, and pattern reads the config member, which has already been moved in.
Manager::Manager(context::ApplicationContext context, ShellBuilder& builder)
    : config(std::move(context.config)),
      page{std::move(builder.page_bridge_script),
           builder.invoke_key,
           std::move(builder.command_handler),
           std::make_shared<Locked<std::vector<WebViewEventListener>>>(
               std::move(builder.web_view_event_listeners)),
           {},
           std::move(builder.page_load_hook),
           std::move(builder.command_responder),
           Locked<std::map<std::string, CustomProtocol>>(std::move(builder.custom_protocols))},
      package_identity(std::move(context.package_identity)),
      invoke_key(std::move(builder.invoke_key)),
      app_icon_bytes(std::move(context.app_icon_bytes)),
      window{std::move(context.default_window_icon),
             std::make_shared<Locked<std::vector<WindowEventListener>>>(
                 std::move(builder.window_event_listeners)),
             {}},
      states(std::move(builder.states)),
      asset_provider(std::move(context.asset_provider)),
      pattern(std::make_shared<const context::PagePattern>(config.application.security.pattern)),
      extra_page_scripts(std::make_shared<const std::optional<
                             std::reference_wrapper<const std::vector<std::string_view>>>>(
          context.extra_page_scripts)),
      resources(std::make_shared<Locked<ResourceTable>>()),
      access_authority(std::move(context.access_authority)),
      modules(std::move(builder.plugins)),
      channel_interceptor(std::move(builder.channel_interceptor)) {
    // The menu parts are set through their locks in the body because MenuPart has no constructor
    // that takes them.
    menu.global_listeners.with([&](auto& listeners_list) {
        listeners_list = std::move(builder.menu_event_listeners);
    });
    menu.application_menu.with([&](auto& current) { current = std::move(builder.application_menu); });
    // A builder with no state store still leaves the manager one, so state lookups through the
    // handle have a store to use.
    if (!states) states = std::make_shared<StateStore>();
}

nlohmann::json plugin_settings_of(const Manager& manager, std::string_view module_name) {
    const auto found = manager.config.plugins.find(std::string(module_name));
    // The value is returned as a copy, so a module's settings do not change when the configuration
    // does.
    return found == manager.config.plugins.end() ? nlohmann::json(nullptr) : found->second;
}

}  // namespace velmo::shell
