/*
 * Builds the window command module, with a page script rendered from the platform traits and every
 * command refused as unsupported.
 */
#include "shell/modules/builtin_modules.h"
#include "shell/modules/module_scripts.h"

namespace velmo::shell {

CommandModule window_module(const platform::PlatformTraits& traits) {
    return CommandModule::build(ModuleParts{
        .name = "window",
        .page_script = render_window_script(traits),
        .command_handler = unsupported_commands("window"),
        .setup = std::nullopt,
        .event_hook = std::nullopt,
    });
}

}  // namespace velmo::shell
