// The run ends the process: each case runs in a child process and is judged
// by its exit status and its standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "loop_harness.h"
#include "platform/panic.h"
#include "shell/backend/headless/headless_backend.h"
#include "src/run.h"
#include "src/startup.h"
#include "support/test_context.h"

namespace velmo::tests {
namespace {

using shell::headless::CallStep;
using shell::headless::CloseWindowStep;
using shell::headless::HeadlessOptions;
using shell::headless::HeadlessRecord;
using shell::headless::IdleStep;
using shell::headless::QuitStep;

// Fixture for death tests: each EXPECT_EXIT runs its statement in a child and judges only the
// child's exit status and standard error.
class RunExit : public testing::Test {
protected:
    // The threadsafe style runs the child as a fresh execution of the test binary that reaches the
    // death statement from the start, rather than a plain fork of this process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // The program's whole road, from main's first step, on the headless
    // backend.
    static startup::StartupServices headless_road(HeadlessOptions options) {
        // Only the backend is replaced; every other service keeps its default, so program_main
        // follows its real startup path.
        startup::StartupServices services;
        // Each road gets its own record, which no test here reads.
        services.assembly.backend = shell::headless::headless_factory(std::move(options),
                                                                      std::make_shared<HeadlessRecord>());
        return services;
    }
};

TEST_F(RunExit, ClosingTheOnlyWindowEndsTheProgramWithZeroAndMainNeverReturns) {
    HeadlessOptions options;
    options.script = {CloseWindowStep{"main"}};
    const auto services = headless_road(options);
    // "^$" requires empty standard error; program_main must end the process itself, since a return
    // would make run_as_main exit with 77.
    EXPECT_EXIT(run_as_main([&] { startup::program_main(services); }), testing::ExitedWithCode(0), "^$");
}

TEST_F(RunExit, MissingRuntimeEndsTheProgramWith101AndTheSetupFailure) {
    HeadlessOptions options;
    // The backend reports no web view runtime, so the start fails before any window opens.
    options.web_view_runtime_present = false;
    options.script = {IdleStep{}};
    const auto services = headless_road(options);
    // The report names the run handler's file with any line and column, then the setup failure as
    // one message.
    EXPECT_EXIT(run_as_main([&] { startup::program_main(services); }), testing::ExitedWithCode(101),
                "^thread 'main' panicked at shell/app/run_handler.cpp:[0-9]+:[0-9]+:\n"
                "Failed to setup app: runtime error: Could not find the webview runtime, make sure it is "
                "installed\n$");
}

TEST_F(RunExit, ExitRequestWithCodeSevenEndsWithSeven) {
    EXPECT_EXIT(run_as_main([] {
                    LoopHarness harness;
                    // The step asks for code 7 through the handle that the setup step stored.
                    harness.options.script = {CallStep{[h = harness.handle] { (*h)->request_exit(7); }}};
                    // run_and_exit never returns, so the child's status is whatever the loop ends
                    // with.
                    harness.run_and_exit();
                }),
                testing::ExitedWithCode(7), "^$");
}

// Exit codes as the process reports them: 0 to 255 as they are; codes the
// 8-bit status cannot carry end with 1 (EXIT_FAILURE), never with 0.
struct ExitCodeCase {
    // The code given to request_exit.
    std::int32_t code;
    // The exit status the child must report.
    int status;
};

class RunExitCode : public RunExit, public testing::WithParamInterface<ExitCodeCase> {};

TEST_P(RunExitCode, EndsWithTheReportedStatus) {
    const std::int32_t code = GetParam().code;
    EXPECT_EXIT(run_as_main([code] {
                    LoopHarness harness;
                    harness.options.script = {CallStep{[h = harness.handle, code] { (*h)->request_exit(code); }}};
                    harness.run_and_exit();
                }),
                testing::ExitedWithCode(GetParam().status), "^$");
}

// Truncated to 8 bits, 256 and 512 would read as 0 and -1 as 255, so these cases show out-of-range
// codes ending with 1 instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Codes, RunExitCode,
                         testing::Values(ExitCodeCase{0, 0}, ExitCodeCase{255, 255}, ExitCodeCase{256, 1},
                                         ExitCodeCase{512, 1}, ExitCodeCase{-1, 1}, ExitCodeCase{-256, 1}),
                         [](const testing::TestParamInfo<ExitCodeCase>& param_info) {
                             const std::int32_t code = param_info.param.code;
                             // Gtest case names allow only letters, digits and underscores, so
                             // -256 is named Minus256.
                             return (code < 0 ? "Minus" : "") + std::to_string(code < 0 ? -code : code);
                         });

TEST_F(RunExit, StartOfTheRunRecordsTheRunningThread) {
    EXPECT_EXIT(run_as_main([] {
                    LoopHarness harness;
                    harness.set_setup([](shell::Application& app) -> std::optional<std::string> {
                        // The setup step compares the running thread the loop recorded with the
                        // thread running setup, and reports the result through the exit code: 3
                        // when they match, 4 otherwise.
                        const bool here = app.handle().loop_record()->with([](shell::EventLoopRecord& record) {
                            return record.running_thread == std::this_thread::get_id();
                        });
                        app.handle().request_exit(here ? 3 : 4);
                        return std::nullopt;
                    });
                    harness.options.script = {IdleStep{}};
                    // startup::run_shell runs the assembled shell here instead of the harness's
                    // run methods, so that path is the one checked.
                    startup::run_shell(harness.assemble());
                }),
                testing::ExitedWithCode(3), "^$");
}

TEST_F(RunExit, PanicWhileHandlingAnEventEndsWith101) {
    EXPECT_EXIT(run_as_main([] {
                    LoopHarness harness;
                    // The callback panics when the window is destroyed; the panic must leave the
                    // child as status 101 in the runtime's report format.
                    harness.callback = [](const shell::AppHandle&, const shell::RunEvent& event) {
                        if (std::holds_alternative<shell::WindowDestroyedEvent>(event)) {
                            platform::panic("listener failed", platform::PanicLocation{"test", 1, 1});
                        }
                    };
                    harness.options.script = {CloseWindowStep{"main"}, IdleStep{}};
                    harness.run_and_exit();
                }),
                testing::ExitedWithCode(101), "^thread 'main' panicked at test:1:1:\nlistener failed\n$");
}

TEST_F(RunExit, NoWindowToCreateRunsUntilAQuitMessage) {
    EXPECT_EXIT(run_as_main([] {
                    LoopHarness harness;
                    // The only definition is marked not to create, so no window's closing can end
                    // the run; only the quit step ends it, with 0.
                    harness.context.config.application.windows[0].create = false;
                    harness.options.script = {IdleStep{}, IdleStep{}, QuitStep{}};
                    harness.run_and_exit();
                }),
                testing::ExitedWithCode(0), "^$");
}

TEST_F(RunExit, FixedRuntimePathWithANulEndsWith101AndTheExactMessage) {
    EXPECT_EXIT(run_as_main([] {
                    context::ApplicationContext context = program_context();
                    // Four bytes with an embedded NUL: the (pointer, length) constructor keeps the
                    // NUL and the "x" after it, where constructing from the literal alone would
                    // stop at the NUL.
                    context.config.bundle.windowsSettings.webViewInstallMode =
                        context::FixedRuntime{std::string("rt\0x", 4)};
                    startup::AssemblyServices services;
                    services.backend = shell::headless::headless_factory({}, std::make_shared<HeadlessRecord>());
                    // The expected message shows the fixed runtime folder resolved beside this
                    // executable path: /opt/velmo/rt; assembly alone panics, and the shell never
                    // runs.
                    services.executable_path = [] { return std::optional<std::filesystem::path>("/opt/velmo/velmo"); };
                    (void)startup::assemble_shell(shell::make_builder("k", "b"), std::move(context), services);
                }),
                testing::ExitedWithCode(101),
                "^thread 'main' panicked at shell/loop/fixed_runtime.cpp:[0-9]+:[0-9]+:\n"
                "failed to set environment variable `\"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER\"` to "
                "`\"/opt/velmo/rt\\\\0x\"`: strings passed to WinAPI cannot contain NULs\n$");
}

TEST_F(RunExit, PluginsEntryForPathEndsWith101) {
    EXPECT_EXIT(run_as_main([] {
                    LoopHarness harness;
                    // The path module takes no configuration (unit, in the message), so an empty
                    // JSON object fails its deserialization and surfaces through the program's
                    // error report.
                    harness.context.config.plugins["path"] = nlohmann::json::object();
                    harness.run_and_exit();
                }),
                testing::ExitedWithCode(101),
                "^thread 'main' panicked at src.main:8:10:\nerror while running Velmo: failed to initialise "
                "module `path`: Error deserializing 'plugins.path' within your Usher configuration: invalid "
                "type: map, expected unit\n$");
}

}  // namespace
}  // namespace velmo::tests
