// The run's rules, checked in this process on the headless backend: the
// order of the loop's start, the exit control, the panic slot and the
// missing-runtime dialog.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "context/assets/asset_provider.h"
#include "context/frontend_url.h"
#include "loop_harness.h"
#include "platform/panic.h"
#include "shell/app/command_module.h"
#include "shell/fixed_names.h"
#include "shell/app/manager.h"
#include "shell/backend/headless/headless_backend.h"
#include "shell/loop/missing_runtime_dialog.h"
#include "shell/modules/builtin_modules.h"

namespace velmo::tests {
namespace {

using shell::headless::CallStep;
using shell::headless::CloseWindowStep;
using shell::headless::IdleStep;
using shell::headless::PageMessageStep;
using shell::headless::QuitStep;

// The names of the run events, in the order the callback saw them.
struct EventLog {
    // Event names in arrival order; every callback made from this log appends here.
    std::vector<std::string> names;

    shell::RunCallback callback() {
        // The callback captures this log by pointer, so the log must outlive the run.
        return [this](const shell::AppHandle&, const shell::RunEvent& event) { names.push_back(name_of(event)); };
    }

    // Anything that is not ready, destroyed, exit requested or menu is read as an ExitEvent by
    // std::get, which throws std::bad_variant_access for any other alternative.
    static std::string name_of(const shell::RunEvent& event) {
        if (std::holds_alternative<shell::ReadyEvent>(event)) return "ready";
        if (const auto* destroyed = std::get_if<shell::WindowDestroyedEvent>(&event)) {
            return "destroyed " + destroyed->label;
        }
        if (const auto* requested = std::get_if<shell::ExitRequestedEvent>(&event)) {
            // A request without a code logs as "exit requested -", one with code 7 as "exit
            // requested 7".
            return "exit requested " + (requested->code ? std::to_string(*requested->code) : std::string("-"));
        }
        if (const auto* menu = std::get_if<shell::MenuEvent>(&event)) return "menu " + menu->id;
        return "exit " + std::to_string(std::get<shell::ExitEvent>(event).code);
    }
};

// Panics with `message` and returns the panic's message from `run`.
std::string panic_message_of(LoopHarness& harness) {
    try {
        // A normal end yields "(ended with N)", which never equals an expected panic message, so a
        // run that didn't panic fails the comparison and shows its code.
        const int code = harness.run_here();
        return "(ended with " + std::to_string(code) + ")";
    } catch (const platform::Panic& failure) {
        return failure.message;
    }
}

TEST(RunLoop, ClosingTheOnlyWindowEndsWithZero) {
    LoopHarness harness;
    EventLog log;
    harness.callback = log.callback();
    harness.options.script = {CloseWindowStep{"main"}};
    EXPECT_EQ(harness.run_here(), 0);
    // Closing the only window gives, in order, its destruction, an exit request without a code,
    // and the exit with 0.
    EXPECT_EQ(log.names, (std::vector<std::string>{"ready", "destroyed main", "exit requested -", "exit 0"}));
    // One scripted message was taken, so the loop ended right after the close without waiting for
    // more.
    EXPECT_EQ(harness.record->messages_taken, 1U);
}

// A managed state that lets a test see when the manager that holds it is
// released.
struct ReleaseWitness {
    // Only a weak pointer outside sees the token; it expires once whatever holds the state is
    // destroyed.
    std::shared_ptr<int> token = std::make_shared<int>(0);
};

// How a run ends, for the release of the manager.
enum class RunEnd { window_closes, listener_fails, module_hook_fails };

struct RunEndCase {
    const char* name;
    RunEnd end;
};

// Lets gtest print a case by its name.
void PrintTo(const RunEndCase& c, std::ostream* out) { *out << c.name; }

class ManagerReleaseAfterRun : public testing::TestWithParam<RunEndCase> {};

// A module whose event hook fails when the window is destroyed; it fails
// while the module store is locked, which poisons the store.
shell::CommandModule module_failing_on_destroyed_window() {
    // A module with no page script, command handler or setup; only its event hook does anything.
    return shell::CommandModule::build(shell::ModuleParts{
        .name = "failing",
        .page_script = std::nullopt,
        .command_handler = nullptr,
        .setup = std::nullopt,
        .event_hook = [](const shell::AppHandle&, const shell::RunEvent& event) {
            if (std::holds_alternative<shell::WindowDestroyedEvent>(event)) {
                platform::panic("module hook failed", platform::PanicLocation{"test", 1, 1});
            }
        },
    });
}

// The modules hold shares of the manager through their handles; once the
// run's handler is released, on a normal end and on a failure alike (even
// one that poisoned the module store), nothing may keep the manager (and
// everything it holds) alive in a cycle.
TEST_P(ManagerReleaseAfterRun, ReleasingTheRunsHandlerReleasesTheManager) {
    const RunEnd end = GetParam().end;
    LoopHarness harness;
    std::weak_ptr<int> witness;
    // The setup step hands the witness to the manager; in the hook case it also adds the failing
    // module, turning any add failure into a setup failure message.
    harness.set_setup([&witness, end](shell::Application& app) -> std::optional<std::string> {
        ReleaseWitness state;
        witness = state.token;
        // After this move the manager's state is the only owner of the token.
        app.handle().manage(std::move(state));
        if (end == RunEnd::module_hook_fails) {
            if (auto failure = app.handle().add_module(module_failing_on_destroyed_window())) {
                return failure->describe();
            }
        }
        return std::nullopt;
    });
    if (end == RunEnd::listener_fails) {
        harness.callback = [](const shell::AppHandle&, const shell::RunEvent& event) {
            if (std::holds_alternative<shell::WindowDestroyedEvent>(event)) {
                platform::panic("listener failed", platform::PanicLocation{"test", 1, 1});
            }
        };
    }
    // The test's own share of the handle goes before the run ends.
    harness.options.script = {CallStep{[h = harness.handle] { h->reset(); }}, CloseWindowStep{"main"},
                              IdleStep{}};
    // Captured only to keep panic reports out of the test output.
    testing::internal::CaptureStderr();
    // Each end is checked first, so the release check below follows a run that ended in the
    // intended way.
    switch (end) {
        case RunEnd::window_closes:
            EXPECT_EQ(harness.run_here(), 0);
            break;
        case RunEnd::listener_fails:
            EXPECT_EQ(panic_message_of(harness), "listener failed");
            break;
        case RunEnd::module_hook_fails:
            EXPECT_EQ(panic_message_of(harness), "module hook failed");
            break;
    }
    testing::internal::GetCapturedStderr();
    // Expired means the manager was destroyed by the time run_here returned or unwound, so no
    // share of it stayed alive in a cycle.
    EXPECT_TRUE(witness.expired()) << "the manager outlived the run";
}

INSTANTIATE_TEST_SUITE_P(Ends, ManagerReleaseAfterRun,
                         testing::Values(RunEndCase{"WindowCloses", RunEnd::window_closes},
                                         RunEndCase{"ListenerFails", RunEnd::listener_fails},
                                         RunEndCase{"ModuleHookPoisonsTheStore", RunEnd::module_hook_fails}),
                         [](const testing::TestParamInfo<RunEndCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(RunLoop, OpensTheMainWindowOnTheFrontendWithTheBridgePatternThenModuleScripts) {
    LoopHarness harness;
    harness.options.script = {CloseWindowStep{"main"}};
    ASSERT_EQ(harness.run_here(), 0);
    ASSERT_EQ(harness.record->windows.size(), 1U);
    const auto& window = harness.record->windows[0];
    EXPECT_EQ(window.definition.label, "main");
    EXPECT_EQ(window.definition.title, "Velmo");
    // The window opens at the compiled-in frontend address.
    EXPECT_EQ(window.address, VELMO_FRONTEND_URL);
    EXPECT_EQ(window.application_identifier, "app.quorbell.desktop");
    // Six scripts: the two bridges, the pattern, then the path, event and window scripts; the
    // program's settings add no freeze script.
    ASSERT_EQ(window.page_scripts.size(), 6U);
    // The bridge, for the application's own pages only; the refusing bridge
    // for every other page.
    EXPECT_NE(window.page_scripts[0].find("/* bridge */"), std::string::npos);
    EXPECT_NE(window.page_scripts[0].find("const forOwnPages = true;"), std::string::npos);
    EXPECT_NE(window.page_scripts[1].find("const forOwnPages = false;"), std::string::npos);
    EXPECT_EQ(window.page_scripts[1].find("/* bridge */"), std::string::npos);
    EXPECT_NE(window.page_scripts[2].find("__USHER_PATTERN__"), std::string::npos);
    EXPECT_NE(window.page_scripts[3].find("modules.path"), std::string::npos);
    EXPECT_NE(window.page_scripts[4].find("unregisterListener"), std::string::npos);
    EXPECT_NE(window.page_scripts[5].find("data-usher-drag-region"), std::string::npos);
    // The scripted close leaves the window recorded, but no longer open.
    EXPECT_FALSE(window.open);
}

TEST(RunLoop, ExitRequestWithACodeEndsWithThatCode) {
    LoopHarness harness;
    EventLog log;
    harness.callback = log.callback();
    harness.options.script = {CallStep{[h = harness.handle] { (*h)->request_exit(7); }}};
    EXPECT_EQ(harness.run_here(), 7);
    // An exit request made through the handle involves no window destruction; the log shows the
    // code on both the request and the exit.
    EXPECT_EQ(log.names, (std::vector<std::string>{"ready", "exit requested 7", "exit 7"}));
}

TEST(RunLoop, PreventedExitKeepsTheLoopRunningUntilQuit) {
    LoopHarness harness;
    EventLog log;
    harness.callback = [&log](const shell::AppHandle& handle, const shell::RunEvent& event) {
        // Every exit request is prevented, including the one after the close; each is still
        // logged.
        if (const auto* requested = std::get_if<shell::ExitRequestedEvent>(&event)) requested->prevent_exit();
        log.callback()(handle, event);
    };
    harness.options.script = {CloseWindowStep{"main"}, IdleStep{}, QuitStep{}};
    EXPECT_EQ(harness.run_here(), 0);
    // The close, the idle step and the quit were all taken: the prevented request kept the loop
    // alive, and the quit ended it with 0 without a further logged request.
    EXPECT_EQ(harness.record->messages_taken, 3U);
    EXPECT_EQ(log.names, (std::vector<std::string>{"ready", "destroyed main", "exit requested -", "exit 0"}));
}

TEST(RunLoop, DefinitionNotToCreateOpensNoWindowAndRunsUntilQuit) {
    LoopHarness harness;
    // The only definition is not created, so no window exists and only the quit step ends the
    // loop.
    harness.context.config.application.windows[0].create = false;
    harness.options.script = {IdleStep{}, IdleStep{}, QuitStep{}};
    EXPECT_EQ(harness.run_here(), 0);
    EXPECT_TRUE(harness.record->windows.empty());
    EXPECT_EQ(harness.record->messages_taken, 3U);
}

TEST(RunLoop, OnlyDefinitionsToCreateOpenInListOrder) {
    LoopHarness harness;
    auto& windows = harness.context.config.application.windows;
    // Two copies of the main definition make three; the second is relabelled and not created, the
    // third is relabelled "second".
    windows.push_back(windows[0]);
    windows.push_back(windows[0]);
    windows[1].label = "hidden";
    windows[1].create = false;
    windows[2].label = "second";
    harness.options.script = {CloseWindowStep{"main"}, CloseWindowStep{"second"}};
    EXPECT_EQ(harness.run_here(), 0);
    // Only the two definitions marked to create were opened, in list order.
    ASSERT_EQ(harness.record->windows.size(), 2U);
    EXPECT_EQ(harness.record->windows[0].definition.label, "main");
    EXPECT_EQ(harness.record->windows[1].definition.label, "second");
    // Had the first close ended the loop, only one message would have been taken.
    EXPECT_EQ(harness.record->messages_taken, 2U) << "the first close left a window open";
}

TEST(RunLoop, PageMessagesReachTheReceiverInOrder) {
    LoopHarness harness;
    std::vector<std::string> bodies;
    shell::WindowId main_window = 0;
    harness.pages = [&](const shell::AppHandle& app, shell::PageMessage message) {
        // On each message the receiver looks up the main window's id in the manager's label table
        // and checks the message came from that window, on the frontend address.
        main_window = app.manager().window.windows.with([](auto& table) { return table.at("main"); });
        EXPECT_EQ(message.window, main_window);
        EXPECT_EQ(message.page_address, VELMO_FRONTEND_URL);
        bodies.push_back(message.body);
    };
    harness.options.script = {PageMessageStep{"main", VELMO_FRONTEND_URL, "a"},
                              PageMessageStep{"main", VELMO_FRONTEND_URL, "b"}, CloseWindowStep{"main"}};
    EXPECT_EQ(harness.run_here(), 0);
    // The bodies arrived in the scripted order.
    EXPECT_EQ(bodies, (std::vector<std::string>{"a", "b"}));
}

TEST(RunLoop, PanicWhileHandlingAnEventIsRaisedAfterThatMessageAndStopsFurtherEvents) {
    LoopHarness harness;
    EventLog log;
    harness.callback = [&log](const shell::AppHandle& handle, const shell::RunEvent& event) {
        log.callback()(handle, event);
        if (std::holds_alternative<shell::WindowDestroyedEvent>(event)) {
            // Logging comes first, so the destroyed event is recorded before the panic.
            platform::panic("listener failed", platform::PanicLocation{"test", 1, 1});
        }
    };
    harness.options.script = {CloseWindowStep{"main"}, IdleStep{}};
    EXPECT_EQ(panic_message_of(harness), "listener failed");
    // The exit request of the same message never reached the callback, and
    // the loop took no further message.
    EXPECT_EQ(log.names, (std::vector<std::string>{"ready", "destroyed main"}));
    EXPECT_EQ(harness.record->messages_taken, 1U);
}

TEST(RunLoop, FailedSetupIsRaisedOnlyAfterTheNextMessageWhichReachesNoHandler) {
    LoopHarness harness;
    EventLog log;
    int page_messages = 0;
    harness.callback = log.callback();
    harness.pages = [&](const shell::AppHandle&, shell::PageMessage) { ++page_messages; };
    // A setup step returning a message fails the start with "setup error", as opposed to the
    // "runtime error" of backend failures.
    harness.set_setup([](shell::Application&) -> std::optional<std::string> { return "no database"; });
    // The page message is the next message: it is taken but reaches no receiver, then the failure
    // is raised, so the idle step is never taken.
    harness.options.script = {PageMessageStep{"main", VELMO_FRONTEND_URL, "a"}, IdleStep{}};
    EXPECT_EQ(panic_message_of(harness), "Failed to setup app: setup error: no database");
    EXPECT_EQ(harness.record->messages_taken, 1U);
    EXPECT_EQ(page_messages, 0);
    EXPECT_TRUE(log.names.empty()) << "ready was passed on after a failed start";
}

TEST(RunLoop, WindowCreationFailureFailsTheStart) {
    LoopHarness harness;
    // The backend fails window creation with "no display", which the start reports as a runtime
    // error.
    harness.options.window_creation_failure = "no display";
    harness.options.script = {IdleStep{}};
    EXPECT_EQ(panic_message_of(harness), "Failed to setup app: runtime error: no display");
}

TEST(RunLoop, MissingRuntimeShowsTheDialogOnceAndOpensNoWindow) {
    LoopHarness harness;
    bool setup_ran = false;
    harness.set_setup([&](shell::Application&) -> std::optional<std::string> {
        setup_ran = true;
        return std::nullopt;
    });
    harness.options.web_view_runtime_present = false;
    // Each dialog shown simulates two clicks on its link before it is closed.
    harness.options.link_clicks_per_dialog = 2;
    harness.options.script = {IdleStep{}};
    const std::string message = panic_message_of(harness);
    EXPECT_TRUE(message.starts_with("Failed to setup app: ")) << message;
    EXPECT_NE(message.find("Could not find the webview runtime, make sure it is installed"), std::string::npos);
    // The setup step never ran, since the runtime check failed first.
    EXPECT_FALSE(setup_ran);
    EXPECT_TRUE(harness.record->windows.empty());
    // The runtime was probed exactly once.
    EXPECT_EQ(harness.record->probes, 1U);

    ASSERT_EQ(harness.record->dialogs.size(), 1U);
    const auto& dialog = harness.record->dialogs[0];
    EXPECT_EQ(dialog.title, "Error");
    // The texts themselves are the unit tests' concern: here, that the run shows them.
    shell::headless::HeadlessBackend unused_backend{shell::headless::HeadlessOptions{}};
    const shell::MessageDialog expected = shell::missing_runtime_dialog(unused_backend);
    EXPECT_EQ(dialog.text_before_link, expected.text_before_link);
    EXPECT_EQ(dialog.link, shell::kWebViewDownloadPage);
    EXPECT_EQ(dialog.text_after_link, expected.text_after_link);
    EXPECT_EQ(dialog.icon, shell::MessageDialog::Icon::error);
    EXPECT_EQ(dialog.buttons, shell::MessageDialog::Buttons::ok);
    EXPECT_TRUE(dialog.cancellable);
    // Each click opened the page, and the dialog stayed until closed.
    EXPECT_EQ(harness.record->opened_addresses,
              (std::vector<std::string>(2, std::string(shell::kWebViewDownloadPage))));
}

// An asset source that notes when on_setup runs and what exists by then.
class NotingAssetSource final : public context::AssetSource {
public:
    // What on_setup saw: how often it ran, how many windows existed then, and whether the setup
    // step had already run.
    struct Notes {
        int on_setup_calls = 0;
        std::size_t windows_at_on_setup = 0;
        bool setup_step_ran_before = false;
    };

    // The notes, record and setup flag are shared with the test, so the test can read them after
    // the source has moved into the provider.
    NotingAssetSource(std::shared_ptr<Notes> notes, std::shared_ptr<shell::headless::HeadlessRecord> record,
                      std::shared_ptr<bool> setup_ran)
        : notes_(std::move(notes)), record_(std::move(record)), setup_ran_(std::move(setup_ran)) {}

    // Takes a snapshot of the window count and the setup flag at call time, and requires the
    // target to be the shell's Application.
    void on_setup(context::SetupTarget& application) override {
        ++notes_->on_setup_calls;
        notes_->windows_at_on_setup = record_->windows.size();
        notes_->setup_step_ran_before = *setup_ran_;
        EXPECT_NE(dynamic_cast<shell::Application*>(&application), nullptr);
    }
    // No assets: only the on_setup call is of interest.
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view) const override { return std::nullopt; }
    std::span<const context::AssetEntry> list_assets() const override { return {}; }
    context::ContentHashSequence content_policy_hashes(std::string_view) const override { return {}; }

private:
    std::shared_ptr<Notes> notes_;
    std::shared_ptr<shell::headless::HeadlessRecord> record_;
    std::shared_ptr<bool> setup_ran_;
};

TEST(RunLoop, AssetProviderSetupRunsOnceAfterTheWindowsAndBeforeTheSetupStep) {
    LoopHarness harness;
    auto notes = std::make_shared<NotingAssetSource::Notes>();
    auto setup_ran = std::make_shared<bool>(false);
    harness.context.asset_provider =
        context::AssetProvider(std::make_unique<NotingAssetSource>(notes, harness.record, setup_ran));
    harness.set_setup([setup_ran](shell::Application&) -> std::optional<std::string> {
        *setup_ran = true;
        return std::nullopt;
    });
    // The idle step lets the start finish before the close ends the run.
    harness.options.script = {IdleStep{}, CloseWindowStep{"main"}};
    EXPECT_EQ(harness.run_here(), 0);
    EXPECT_EQ(notes->on_setup_calls, 1);
    // The one window already existed when on_setup ran.
    EXPECT_EQ(notes->windows_at_on_setup, 1U);
    // The setup step had not yet run at on_setup time, but it did run later.
    EXPECT_FALSE(notes->setup_step_ran_before);
    EXPECT_TRUE(*setup_ran);
}

TEST(RunLoop, SetupDoneIsSetWhenTheStartIsHandled) {
    LoopHarness harness;
    bool done_during_setup = false;
    harness.set_setup([&](shell::Application& app) -> std::optional<std::string> {
        // setup_done is read from inside the setup step; it must already be true there.
        done_during_setup = app.setup_done();
        return std::nullopt;
    });
    harness.options.script = {CloseWindowStep{"main"}};
    EXPECT_EQ(harness.run_here(), 0);
    EXPECT_TRUE(done_during_setup);
}

TEST(RunLoop, HookConsumesNothingWithoutMenus) {
    LoopHarness harness;
    harness.options.script = {IdleStep{}, PageMessageStep{"main", VELMO_FRONTEND_URL, "x"}, CloseWindowStep{"main"}};
    EXPECT_EQ(harness.run_here(), 0);
    // Without menus, the backend's hook consumes none of the idle, page or close messages.
    EXPECT_EQ(harness.record->messages_consumed_by_hook, 0U);
}

TEST(RunLoop, MenuEventsReachTheMenuModulesChannelAndTheCallback) {
    LoopHarness harness;
    EventLog log;
    harness.callback = log.callback();
    std::vector<nlohmann::json> sent;
    harness.options.script = {
        CallStep{[h = harness.handle, &sent] {
            // The menu channels state maps item ids to senders; a sender for "quit-item" is
            // installed, then a menu event for it is sent through the runtime.
            const auto channels = (*h)->state<shell::MenuChannels>();
            channels->channels->with([&](auto& map) {
                map["quit-item"] = [&sent](const nlohmann::json& value) { sent.push_back(value); };
            });
            (*h)->runtime().send(shell::MenuEvent{"quit-item"});
        }},
        CloseWindowStep{"main"}};
    EXPECT_EQ(harness.run_here(), 0);
    // The channel received the item id as a JSON string.
    EXPECT_EQ(sent, (std::vector<nlohmann::json>{"quit-item"}));
    // The menu event arrived right after ready, before the close's events.
    EXPECT_EQ(log.names[1], "menu quit-item");
}

}  // namespace
}  // namespace velmo::tests
