/*
 * Hands program_main to run_main and returns its result as the exit status.
 */
#include "platform/runtime_start.h"
#include "src/startup.h"

int main() {
    return velmo::platform::run_main([] { velmo::startup::program_main(); });
}
