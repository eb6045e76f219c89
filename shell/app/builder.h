#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app/command_module.h"
#include "shell/loop/device_event_filter.h"
#include "shell/app/hooks.h"
#include "shell/app/invocation.h"
#include "shell/menu/menu.h"
#include "shell/app/state_store.h"

namespace velmo::shell {

// The shell's builder: everything the shell's assembly takes besides the
// application context. make_builder() fills every member with its default.
struct ShellBuilder {
    std::string invoke_key;
    std::string page_bridge_script;
    SetupStep setup;
    CommandHandler command_handler;
    // Becomes the shell's module store.
    std::vector<CommandModule> plugins;
    std::vector<MenuEventListener> menu_event_listeners;
    std::vector<WindowEventListener> window_event_listeners;
    std::vector<WebViewEventListener> web_view_event_listeners;
    std::map<std::string, CustomProtocol> custom_protocols;
    std::shared_ptr<StateStore> states;
    std::optional<PageLoadHook> page_load_hook;
    std::optional<CommandResponder> command_responder;
    std::optional<ChannelInterceptor> channel_interceptor;
    std::optional<Menu> application_menu;
    // Off: the event loop must be created on the primary thread.
    bool run_on_any_thread = false;
    // A default application menu where the platform expects one; not read on
    // this platform.
    bool platform_default_menu = true;
    DeviceEventFilter device_event_filter = DeviceEventFilter::foreground;
};

// A setup step that succeeds at once without doing anything.
SetupStep setup_that_does_nothing();

// A command handler that takes no command: it reports every call as not
// handled, so the shell treats it as a command that does not exist.
CommandHandler handler_that_takes_no_command();

// The builder with the shell's defaults, carrying this run's invoke key and
// page bridge script.
ShellBuilder make_builder(std::string invoke_key, std::string page_bridge_script);

}  // namespace velmo::shell
