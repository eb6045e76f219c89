#pragma once

#include "shell/bridge/page_bridge.h"
#include "shell/app/run_handler.h"
#include "src/context_thread.h"
#include "src/shell_assembly.h"

namespace velmo::startup {

// Test hook: the services that the start-up road uses. The program uses the
// defaults.
struct StartupServices {
    ContextThreadServices context_thread;
    AssemblyServices assembly = default_assembly_services();
    // Where the run hands page messages: the shell's page bridge.
    shell::PageMessageReceiver pages = &shell::bridge::receive_page_message;
};

// The program's main, run by the runtime's start on the primary thread. It
// never returns normally: it ends the process itself; every failure is a
// panic, except a failed context build, which ends the process with 101.
void program_main();
void program_main(const StartupServices& services);

}  // namespace velmo::startup
