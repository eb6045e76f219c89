#include "platform/runtime_start.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "platform/current_thread.h"
#include "platform/fatal_error.h"
#include "platform/panic.h"
#include "platform/stack_overflow.h"
#include "platform/standard_streams.h"
#include "platform/startup_initialiser.h"
#include "platform/thread_id.h"

namespace velmo::platform {
namespace {

std::string describe_escaped_exception() {
    const std::exception_ptr escaped = std::current_exception();
    if (!escaped) return "terminate called without an exception";
    try {
        std::rethrow_exception(escaped);
    } catch (const Panic& panic) {
        return "a panic escaped its thread: " + panic.message;
    } catch (const std::exception& exception) {
        return std::string("an exception that is not a panic escaped: ") + exception.what();
    } catch (...) {
        return "an exception of unknown type escaped";
    }
}

// std::terminate lands here for any exception that no catcher takes: the
// panic catchers take only Panic, so everything else ends the process.
[[noreturn]] void on_terminate() noexcept {
    std::string what = describe_escaped_exception();
    std::replace(what.begin(), what.end(), '\n', ' ');
    fatal_runtime_error(what);
}

// Running out of memory ends the process at once, without unwinding: no
// caller is prepared to go on without the memory it asked for.
void on_allocation_failure() { fatal_runtime_error("memory allocation failed"); }

void ignore_signal(int /*signal*/) {}

}  // namespace

int run_main(const std::function<void()>& program_main) {
    // Already done before the first initialiser; kept here so that the start
    // never runs with a standard stream missing.
    if (!open_closed_standard_streams()) return kInitialiserFailureStatus;
    std::set_terminate(&on_terminate);
    std::set_new_handler(&on_allocation_failure);
    // A standard error that nobody reads any more must fail the write, not
    // end the process before it can report its own status. A handler rather
    // than SIG_IGN, so that programs started later get the default back.
    std::signal(SIGPIPE, &ignore_signal);
    set_current_thread(ThreadRecord{next_thread_id(), "main"});
    install_stack_overflow_handler();
    // The kernel name of the primary thread is the process's own name (ps,
    // pgrep, window managers), so it is left as it is.
    const StackOverflowReport overflow_report;

    int status = 0;
    try {
        program_main();
    } catch (const Panic&) {
        status = kPanicExitStatus;  // the report was written when the panic was raised
    }
    std::fflush(nullptr);
    return status;
}

}  // namespace velmo::platform
