#include "src/startup.h"

#include <utility>

#include "context/assets/asset_table.h"
#include "platform/process_exit.h"

namespace velmo::startup {
namespace {

// Steps 2 and 3: the context, built on its own thread from the empty asset
// table.
context::ApplicationContext build_context(const StartupServices& services) {
    return run_context_thread(context::make_empty_asset_table(), services.context_thread);
}

// Stands in for the shell's assembly and run (steps 4 and 5) until the shell
// exists: the context is released and the process ends normally.
[[noreturn]] void end_without_shell(context::ApplicationContext context) {
    { [[maybe_unused]] const context::ApplicationContext released = std::move(context); }
    platform::exit_process(0);
}

}  // namespace

void program_main() { program_main(StartupServices{}); }

void program_main(const StartupServices& services) {
    // Step 1, the shell's default builder (invoke key and page bridge
    // script), comes first once the shell exists.
    context::ApplicationContext context = build_context(services);
    end_without_shell(std::move(context));
}

}  // namespace velmo::startup
