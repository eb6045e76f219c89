#include "src/startup.h"

#include <utility>

#include "context/assets/asset_table.h"
#include "src/default_builder.h"
#include "src/run.h"

namespace velmo::startup {
namespace {

// Steps 2 and 3: the context, built on its own thread from the empty asset
// table.
context::ApplicationContext build_context(const StartupServices& services) {
    return run_context_thread(context::make_empty_asset_table(), services.context_thread);
}

}  // namespace

void program_main() { program_main(StartupServices{}); }

void program_main(const StartupServices& services) {
    shell::ShellBuilder builder = make_default_builder(services.assembly.traits);
    context::ApplicationContext context = build_context(services);
    shell::Application application = assemble_shell(std::move(builder), std::move(context), services.assembly);
    run_shell(std::move(application), services.pages);
}

}  // namespace velmo::startup
