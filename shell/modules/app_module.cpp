#include "shell/modules/builtin_modules.h"

namespace velmo::shell {

// Builds the "app" module: it has no page script or event hook, answers every command with a
// failure, and has a setup step that does nothing.
CommandModule app_module() {
    return CommandModule::build(ModuleParts{
        .name = "app",
        .page_script = std::nullopt,
        .command_handler = unsupported_commands("app"),
        .setup = setup_without_settings("app", nullptr),
        .event_hook = std::nullopt,
    });
}

}  // namespace velmo::shell
