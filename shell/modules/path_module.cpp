#include "shell/app/application.h"
#include "shell/modules/builtin_modules.h"
#include "shell/modules/module_scripts.h"

namespace velmo::shell {

// Builds the "path" module. Its page script holds the platform's path separator and list
// delimiter, and every command is answered with a failure. Its setup step registers an empty
// PathResolver state and reports no error.
CommandModule path_module(const platform::PlatformTraits& traits) {
    return CommandModule::build(ModuleParts{
        .name = "path",
        .page_script = render_path_script(traits),
        .command_handler = unsupported_commands("path"),
        .setup = setup_without_settings("path",
                                        [](const AppHandle& app) -> std::optional<std::string> {
                                            app.manage(PathResolver{});
                                            return std::nullopt;
                                        }),
        .event_hook = std::nullopt,
    });
}

}  // namespace velmo::shell
