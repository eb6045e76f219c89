/*
 * Records the primary thread and the resolved executable path during static initialisation, and
 * serves them afterwards without locking.
 */
#include "platform/process_facts.h"

#include <pthread.h>

#include <system_error>

#include "platform/startup_initialiser.h"

namespace velmo::platform {
namespace {

struct ProcessFacts {
    pthread_t primary_thread{};
    std::optional<std::filesystem::path> executable_path;
};

// Written once, before main, and only read afterwards.
ProcessFacts& facts() {
    // A function-local static is built on first use, so the initialiser can fill it before other
    // static objects exist.
    static ProcessFacts recorded;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    return recorded;
}

bool record_process_facts() {
    ProcessFacts& recorded = facts();
    recorded.primary_thread = pthread_self();
    std::error_code error;
    std::filesystem::path path = std::filesystem::canonical("/proc/self/exe", error);
    // When /proc/self/exe cannot be resolved the path stays empty; recording still succeeds, so
    // start-up goes on.
    if (!error) recorded.executable_path = std::move(path);
    return true;
}

const StartupInitialiser k_record_process_facts{&record_process_facts};

}  // namespace

const std::optional<std::filesystem::path>& recorded_executable_path() {
    return facts().executable_path;
}

// Compares against the thread recorded by the initialiser, which ran the static initialisers and
// so is the thread that runs main.
bool is_primary_thread() { return pthread_equal(pthread_self(), facts().primary_thread) != 0; }

}  // namespace velmo::platform
