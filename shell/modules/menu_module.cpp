#include "shell/app/application.h"
#include "shell/modules/builtin_modules.h"

namespace velmo::shell {

// Builds the "menu" module. Its setup step registers an empty MenuChannels state, and its event
// hook forwards each MenuEvent to the page channel registered under the item's id.
CommandModule menu_module() {
    return CommandModule::build(ModuleParts{
        .name = "menu",
        .page_script = std::nullopt,
        .command_handler = unsupported_commands("menu"),
        .setup = setup_without_settings("menu",
                                        [](const AppHandle& app) -> std::optional<std::string> {
                                            app.manage(MenuChannels{});
                                            return std::nullopt;
                                        }),
        .event_hook =
            [](const AppHandle& app, const RunEvent& event) {
                const auto* menu_event = std::get_if<MenuEvent>(&event);
                if (menu_event == nullptr) return;
                const auto state = app.state<MenuChannels>();
                // Before setup has registered MenuChannels, menu events are dropped.
                if (!state) return;
                const PageChannel channel = state->channels->with([&](auto& channels) -> PageChannel {
                    const auto found = channels.find(menu_event->id);
                    return found == channels.end() ? PageChannel{} : found->second;
                });
                // The channel is copied out of the map and called only after with returns. It
                // receives the item id as a JSON string; an id with no channel is dropped.
                if (channel) channel(nlohmann::json(menu_event->id));
            },
    });
}

}  // namespace velmo::shell
