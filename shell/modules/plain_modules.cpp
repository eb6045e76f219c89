#include "shell/modules/builtin_modules.h"

namespace velmo::shell {
namespace {

// A module with commands only: no page script, setup step or event hook.
CommandModule commands_only(std::string name) {
    CommandHandler handler = unsupported_commands(name);
    return CommandModule::build(ModuleParts{
        .name = std::move(name),
        .page_script = std::nullopt,
        .command_handler = std::move(handler),
        .setup = std::nullopt,
        .event_hook = std::nullopt,
    });
}

}  // namespace

CommandModule webview_module() { return commands_only("webview"); }
CommandModule resources_module() { return commands_only("resources"); }
CommandModule image_module() { return commands_only("image"); }

}  // namespace velmo::shell
