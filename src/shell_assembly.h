#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "context/application_context.h"
#include "platform/platform_traits.h"
#include "shell/app/application.h"
#include "shell/app/builder.h"
#include "shell/loop/wait_thread.h"

namespace velmo::startup {

// Test hook: what the assembly takes from the system. The program uses the
// defaults.
struct AssemblyServices {
    // Makes the windowing backend; empty until the program's backend is
    // chosen (see program_backend.h).
    shell::BackendFactory backend;
    platform::PlatformTraits traits = platform::host_traits();
    shell::ThreadSpawner spawn = &platform::spawn_thread;
    std::function<std::optional<std::filesystem::path>()> executable_path;
    std::function<std::string()> command_line;
    std::function<std::optional<std::string>()> module_file_name;
};

// The program's services: its own backend and the host's traits.
AssemblyServices default_assembly_services();

// Step 4 of main: the shell's application from the builder and the context,
// in the shell's standard order (fixed runtime, event loop, menu-event
// handler, raw input, the built-in modules, the three states, the channel
// module, then every module initialised again). Every failure is a panic;
// those of the modules end with "error while running Velmo: " and the
// shell's description of the error.
shell::Application assemble_shell(shell::ShellBuilder builder, context::ApplicationContext context,
                                  const AssemblyServices& services = {});

}  // namespace velmo::startup
