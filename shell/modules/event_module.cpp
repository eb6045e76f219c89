#include "shell/modules/builtin_modules.h"
#include "shell/modules/module_scripts.h"

namespace velmo::shell {

// Builds the "event" module, whose page script carries the listener-removal function for names;
// every command is answered with a failure.
CommandModule event_module(const EventListenerNames& names) {
    return CommandModule::build(ModuleParts{
        .name = "event",
        .page_script = render_event_script(names),
        .command_handler = unsupported_commands("event"),
        .setup = std::nullopt,
        .event_hook = std::nullopt,
    });
}

}  // namespace velmo::shell
