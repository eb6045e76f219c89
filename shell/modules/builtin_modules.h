#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/platform_traits.h"
#include "shell/app/command_module.h"
#include "shell/locked.h"
#include "shell/app/manager.h"

namespace velmo::shell {

// The built-in command modules, in the order the assembly adds them.

// "path": page script with the separator and the path-list delimiter; its
// setup step stores the PathResolver state.
CommandModule path_module(const platform::PlatformTraits& traits);
// "event": page script with the listener-removal function.
CommandModule event_module(const EventListenerNames& names);
// "window": the drag-region page script.
CommandModule window_module(const platform::PlatformTraits& traits);
CommandModule webview_module();
// "app": its setup step only reads the (absent) settings.
CommandModule app_module();
CommandModule resources_module();
CommandModule image_module();
// "menu": its setup step stores the MenuChannels state; its event hook
// forwards each menu event to the page channel registered for the item.
CommandModule menu_module();
// The "path" module's own state for resolving paths.
struct PathResolver {};

// Sends one value to a page's channel.
using PageChannel = std::function<void(const nlohmann::json&)>;

// The "menu" module's channels, by menu item id.
struct MenuChannels {
    std::shared_ptr<Locked<std::map<std::string, PageChannel>>> channels =
        std::make_shared<Locked<std::map<std::string, PageChannel>>>();
};

// Data that waits, under its identifier, to be fetched by a page through the
// channel module's "fetch" command.
struct ChannelDataState {
    std::shared_ptr<Locked<std::map<std::uint32_t, nlohmann::json>>> data =
        std::make_shared<Locked<std::map<std::uint32_t, nlohmann::json>>>();
};

// The channel module: its "fetch" command hands the page the data waiting
// under the payload's "id" in `state`, once.
CommandModule channel_module(ChannelDataState state);

// A record without data that stands for the modules' scopes.
struct ScopeState {};

// A command handler that answers every command of `module_name` with a
// failure saying that this shell does not support it.
CommandHandler unsupported_commands(std::string module_name);

}  // namespace velmo::shell
