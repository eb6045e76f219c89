/*
 * Builds a shell on the headless backend from the program's context and runs its event loop,
 * either returning the exit code or ending the process. The setup step copies the application's
 * handle into a shared slot before any extra setup, so scripted steps holding that slot can reach
 * the running shell. assemble moves the builder and context into the shell, so each harness is
 * assembled once.
 */
#include "loop_harness.h"

#include <cstdlib>
#include <utility>

#include "platform/runtime_start.h"
#include "support/test_context.h"

namespace velmo::tests {

LoopHarness::LoopHarness() : context(program_context()) { set_setup(); }

void LoopHarness::set_setup(std::function<std::optional<std::string>(shell::Application&)> more) {
    // The step captures its own share of the slot, so the slot stays valid after the harness drops
    // it; with no `more`, setup succeeds with no message.
    builder.setup = [slot = handle, more = std::move(more)](shell::Application& app) -> std::optional<std::string> {
        *slot = app.handle();
        return more ? more(app) : std::nullopt;
    };
}

shell::Application LoopHarness::assemble() {
    startup::AssemblyServices services;
    services.backend = shell::headless::headless_factory(options, record);
    return startup::assemble_shell(std::move(builder), std::move(context), services);
}

std::int32_t LoopHarness::run_here() {
    shell::Application app = assemble();
    // The loop is taken out of the application before the application moves into the handler,
    // which then holds it for the whole run.
    std::optional<shell::EventLoop> runtime = app.take_runtime();
    shell::RunHandler handler(std::move(app), callback, pages);
    return runtime->run_return(handler);
}

void LoopHarness::run_and_exit() {
    shell::Application app = assemble();
    std::optional<shell::EventLoop> runtime = app.take_runtime();
    runtime->run(std::make_unique<shell::RunHandler>(std::move(app), callback, pages));
}

void run_as_main(const std::function<void()>& program) {
    const int status = platform::run_main(program);
    // A zero status becomes 77, so a death test can tell that `program` returned from a run that
    // ended the process itself with 0.
    std::_Exit(status == 0 ? kReturnedNormally : status);
}

}  // namespace velmo::tests
