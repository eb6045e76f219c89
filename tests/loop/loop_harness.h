#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/application_context.h"
#include "shell/app/application.h"
#include "shell/backend/headless/headless_backend.h"
#include "shell/app/run_handler.h"
#include "src/shell_assembly.h"

namespace velmo::tests {

// A shell assembled on the headless backend from the program's context, with
// hooks for the setup step, the run's callback and page messages.
struct LoopHarness {
    shell::headless::HeadlessOptions options;
    context::ApplicationContext context;
    shell::ShellBuilder builder = shell::make_builder("0123456789abcdefghij", "/* bridge */");
    std::shared_ptr<shell::headless::HeadlessRecord> record = std::make_shared<shell::headless::HeadlessRecord>();
    shell::RunCallback callback = shell::callback_that_does_nothing();
    shell::PageMessageReceiver pages;
    // Filled by the setup step, so that scripted steps can reach the shell.
    std::shared_ptr<std::optional<shell::AppHandle>> handle = std::make_shared<std::optional<shell::AppHandle>>();

    LoopHarness();

    // The setup step records the handle, then runs `more` (when set).
    void set_setup(std::function<std::optional<std::string>(shell::Application&)> more = nullptr);

    shell::Application assemble();

    // Runs the loop in this process and returns its exit code; a failure kept
    // by the loop passes out as a panic.
    std::int32_t run_here();

    // Runs the loop and ends the process (for child processes).
    [[noreturn]] void run_and_exit();
};

// Runs `program` as the runtime's start does (named "main", a panic becomes
// 101), then ends the process: with 77 if `program` returned normally.
[[noreturn]] void run_as_main(const std::function<void()>& program);

inline constexpr int kReturnedNormally = 77;

}  // namespace velmo::tests
