// Runs the program's start-up road with one injected fault, named by the
// first argument; the process tests check how it ends.
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/build_application_context.h"
#include "platform/os_error.h"
#include "platform/panic.h"
#include "platform/runtime_start.h"
#include "platform/startup_initialiser.h"
#include "platform/thread.h"
#include "platform/thread_id.h"
#include "shell/backend/headless/headless_backend.h"
#include "src/startup.h"

namespace {

using velmo::context::ApplicationContext;
using velmo::context::AssetTable;
using velmo::platform::ThreadMain;
using velmo::platform::ThreadSpec;
using velmo::startup::StartupServices;

// A start-up initialiser that fails when the environment asks it to.
bool initialiser_unless_told_to_fail() {
    // Only the variable's presence is tested, so any value, even an empty one, makes the
    // initialiser fail; the tests set it to "1" and expect exit status 255.
    return std::getenv("VELMO_TEST_FAIL_STARTUP_INITIALISER") == nullptr;
}
// A namespace-scope object, so it is constructed during static initialisation, before main runs.
const velmo::platform::StartupInitialiser k_test_initialiser{&initialiser_unless_told_to_fail};

// Never equal to a real depth; keeps the compiler from proving the
// recursion endless.
volatile std::size_t g_depth_limit = std::numeric_limits<std::size_t>::max();

// noinline and the volatile 1 KiB frame make every call take real stack, and the addition after
// the call keeps it from being a tail call, so the recursion exhausts the stack instead of being
// turned into a loop.
[[gnu::noinline]] std::size_t recurse_until_overflow(std::size_t depth) {
    volatile char frame[1024] = {};  // NOLINT(modernize-avoid-c-arrays): a plain frame filler
    // Writing into the frame keeps the array in use, so its space is not dropped.
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (depth == g_depth_limit) return 0;
    return recurse_until_overflow(depth + 1) + static_cast<std::size_t>(frame[0]);
}

// A thread body standing in for the closure: releases the closure unrun, or
// keeps it (and so its share of the slot) for the rest of the process.
class ClosureWithout final : public ThreadMain {
public:
    enum class Fate { released_unrun, kept_forever };
    ClosureWithout(std::unique_ptr<ThreadMain> closure, Fate fate)
        : closure_(std::move(closure)), fate_(fate) {}
    // With kept_forever the closure moves into a function-local static vector that is never
    // emptied, and the reset that follows acts on an empty pointer; with released_unrun the reset
    // destroys the closure without run ever being called.
    void run() override {
        if (fate_ == Fate::kept_forever) {
            static std::vector<std::unique_ptr<ThreadMain>> kept;  // the leak is the fault
            kept.push_back(std::move(closure_));
        }
        closure_.reset();
    }

private:
    std::unique_ptr<ThreadMain> closure_;
    Fate fate_;
};

StartupServices spawn_with(ClosureWithout::Fate fate) {
    StartupServices services;
    // Spawns a real thread with the caller's spec, but with the wrapper as its body, so only the
    // closure's run is withheld.
    services.context_thread.spawn = [fate](ThreadSpec spec, std::unique_ptr<ThreadMain> closure) {
        return velmo::platform::spawn_thread(std::move(spec),
                                             std::make_unique<ClosureWithout>(std::move(closure), fate));
    };
    return services;
}

// The whole road on the headless backend, where the user closes the one
// window: the loop ends with 0.
StartupServices with_window_closed() {
    velmo::shell::headless::HeadlessOptions options;
    // The single step closes the main window, so the loop ends as if a user had closed it.
    options.script = {velmo::shell::headless::CloseWindowStep{"main"}};
    StartupServices services;
    services.assembly.backend = velmo::shell::headless::headless_factory(
        std::move(options), std::make_shared<velmo::shell::headless::HeadlessRecord>());
    return services;
}

StartupServices build_with(velmo::startup::ContextBuilder build) {
    StartupServices services;
    // Only the context builder is replaced; every other member keeps its default-constructed
    // value.
    services.context_thread.build = std::move(build);
    return services;
}

// Leaves the address space a few MiB of room, too little for an 8 MiB stack.
void limit_address_space() {
    // Reads the process's current virtual size in KiB from the "VmSize:" line; if no such line is
    // found kib stays 0 and the limit is 4 MiB.
    std::ifstream status("/proc/self/status");
    std::string key;
    std::uint64_t kib = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kib;
            break;
        }
    }
    // For a VmSize of 20000 kB: (20000 + 4096) * 1024 = 24674304 bytes, only 4 MiB above present
    // use, so an 8 MiB thread stack cannot be mapped; soft and hard limits are set equal.
    const rlim_t limit = (kib + 4096) * 1024;
    const rlimit tight{limit, limit};
    setrlimit(RLIMIT_AS, &tight);
}

using Fault = std::function<void()>;

// Maps each fault name to the body that run_main runs as the program's main; std::less<> lets main
// look names up by string_view.
std::map<std::string, Fault, std::less<>> faults() {
    using velmo::startup::program_main;
    return {
        {"none", [] { program_main(with_window_closed()); }},
        {"spawn-refused",
         [] {
             StartupServices services;
             services.context_thread.spawn = [](ThreadSpec, std::unique_ptr<ThreadMain>) {
                 // Reports a refused spawn with EAGAIN and no thread, without calling the real
                 // spawn.
                 return velmo::platform::SpawnResult{std::nullopt, velmo::platform::os_error(EAGAIN)};
             };
             program_main(services);
         }},
        {"stack-refused",
         [] {
             // The limit is set first and then the whole road runs with default services, so the
             // default spawn meets the limit when it creates the thread.
             limit_address_space();
             program_main();
         }},
        {"builder-panics",
         [] {
             program_main(build_with([](AssetTable table) {
                 velmo::context::ContextBuildInputs inputs;
                 // Every identity request panics with the context builder's location, so the panic
                 // happens on the context thread during creation.
                 inputs.make_identity = [](std::string_view, std::string_view) -> velmo::context::PackageIdentity {
                     velmo::platform::panic("called `Result::unwrap()` on an `Err` value: injected version error",
                                            velmo::platform::kContextBuilderLocation);
                 };
                 return velmo::context::build_application_context(std::move(table), inputs);
             }));
         }},
        {"builder-bad-address",
         [] {
             program_main(build_with([](AssetTable table) {
                 velmo::context::ContextBuildInputs inputs;
                 // An address that does not parse makes the builder's own parse fail; the tests
                 // match the parser's description as free text.
                 inputs.frontend_address = "no address";
                 return velmo::context::build_application_context(std::move(table), inputs);
             }));
         }},
        {"builder-throws",
         [] {
             program_main(build_with([](AssetTable) -> ApplicationContext {
                 // A plain exception, not a panic, leaving the builder on the context thread.
                 throw std::runtime_error("injected failure");
             }));
         }},
        {"builder-overflows",
         [] {
             program_main(build_with([](AssetTable) -> ApplicationContext {
                 // Overflows the context thread's stack; the throw is reached only if the
                 // recursion ever returns.
                 recurse_until_overflow(0);
                 throw std::logic_error("the recursion ended");
             }));
         }},
        {"slot-pending", [] { program_main(spawn_with(ClosureWithout::Fate::released_unrun)); }},
        {"slot-held", [] { program_main(spawn_with(ClosureWithout::Fate::kept_forever)); }},
        {"thread-ids-exhausted",
         [] {
             StartupServices services;
             services.context_thread.next_thread_id = [] {
                 // Static, so every call shares one counter that starts at the largest
                 // std::uint64_t value; the tests expect the id request to report exhaustion.
                 static velmo::platform::ThreadIdCounter counter(std::numeric_limits<std::uint64_t>::max());
                 return counter.next();
             };
             program_main(services);
         }},
        {"main-throws", [] { throw std::runtime_error("injected failure"); }},
        {"main-overflows", [] { recurse_until_overflow(0); }},
        {"main-out-of-memory",
         [] {
             // A quarter of the size_t range is far beyond any address space, so the allocation
             // fails; the throw runs only if it did not.
             const std::vector<char> too_big(std::numeric_limits<std::size_t>::max() / 4);
             throw std::logic_error("the allocation succeeded");
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const auto all = faults();
    // Exactly one argument names the fault; a wrong count or an unknown name returns 2 before the
    // runtime starts.
    const auto fault = argc == 2 ? all.find(std::string_view(argv[1])) : all.end();
    if (fault == all.end()) return 2;
    return velmo::platform::run_main(fault->second);
}
