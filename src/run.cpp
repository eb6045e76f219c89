/*
 * Starts the shell's event loop on the calling thread: marks that thread as the loop's running
 * thread, takes the runtime out of the application once, and hands the application, a do-nothing
 * callback and the page receiver to the run handler.
 */
#include "src/run.h"

#include <memory>
#include <thread>
#include <utility>

#include "shell/shell_panic.h"

namespace velmo::startup {

void run_shell(shell::Application application, shell::PageMessageReceiver pages) {
    application.handle().loop_record()->with(
        [](shell::EventLoopRecord& record) { record.running_thread = std::this_thread::get_id(); });
    std::optional<shell::EventLoop> runtime = application.take_runtime();
    if (!runtime) shell::shell_panic("the application's runtime has already been taken");
    runtime->run(std::make_unique<shell::RunHandler>(std::move(application), shell::callback_that_does_nothing(),
                                                     std::move(pages)));
}

}  // namespace velmo::startup
