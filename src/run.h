#pragma once

#include "shell/app/application.h"
#include "shell/app/run_handler.h"

namespace velmo::startup {

// Step 5 of main: records the running thread in the application's
// event-loop record, takes the runtime out and runs it with the run's event
// handler, which owns the application and the program's callback (it does
// nothing). Never returns: the loop ends the process with its code, or a
// failure kept by the loop passes out of here.
[[noreturn]] void run_shell(shell::Application application, shell::PageMessageReceiver pages = {});

}  // namespace velmo::startup
