/*
 * Tests assemble_shell, which builds a shell Application from a builder, a moved-in application
 * context and AssemblyServices. The services supply the backend factory, platform traits, a thread
 * spawner and an executable-path lookup. The fixture uses a headless backend that writes into a
 * shared HeadlessRecord, so tests can count probes, attachments, windows and wakeup posts. Tests
 * cover module order and handles, the managed states, and process-wide effects: DPI awareness, raw
 * input registration and the menu event slot. They also cover plugins settings that must fail,
 * releasing the context with the manager, the primary-thread rule, and the WebView folder variable
 * for a fixed runtime.
 */
#include "src/shell_assembly.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/command_line.h"
#include "platform/dpi_awareness.h"
#include "platform/environment.h"
#include "platform/menu_event_slot.h"
#include "platform/panic.h"
#include "platform/process_facts.h"
#include "platform/raw_input.h"
#include "shell/backend/headless/headless_backend.h"
#include "shell/app/command_line_split.h"
#include "shell/loop/fixed_runtime.h"
#include "shell/app/manager.h"
#include "shell/modules/builtin_modules.h"
#include "shell/app/process_arguments.h"
#include "support/test_context.h"

namespace velmo::startup {
namespace {

using shell::headless::HeadlessOptions;
using shell::headless::HeadlessRecord;

class ShellAssemblyTest : public testing::Test {
protected:
    // Each call builds a new factory bound to the same record_, so repeated assemblies count into
    // one record unless a test swaps the backend, as the menu slot test does.
    AssemblyServices services() {
        AssemblyServices s;
        s.backend = shell::headless::headless_factory(HeadlessOptions{}, record_);
        s.traits = platform::windows_traits();
        return s;
    }

    // The fixed invoke key "key" and bridge "bridge" are what MovesTheContextIntoTheManager reads
    // back from the manager.
    shell::Application assemble(context::ApplicationContext context) {
        return assemble_shell(shell::make_builder("key", "bridge"), std::move(context), services());
    }

    // The panic message of an assembly that must fail.
    std::string failure_of(context::ApplicationContext context) {
        // Only a thrown Panic yields a message; an assembly that succeeds returns a marker text
        // that matches no expectation, and other exception types propagate and fail the test.
        try {
            (void)assemble(std::move(context));
        } catch (const platform::Panic& failure) {
            return failure.message;
        }
        return "(no failure)";
    }

    // Shared with the headless factory so the fixture can read what the backend recorded.
    std::shared_ptr<HeadlessRecord> record_ = std::make_shared<HeadlessRecord>();
};

// Nine modules in this stored order, ending with the channel module; no tray module is assembled.
TEST_F(ShellAssemblyTest, StoresTheNineModulesInOrderWithoutTray) {
    shell::Application app = assemble(tests::program_context());
    EXPECT_EQ(app.manager().modules.names(),
              (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources", "image", "menu",
                                        "__USHER_CHANNEL__"}));
}

// After assembly every module holds an application handle and has no setup step left, and only
// path, event and window carry page scripts.
TEST_F(ShellAssemblyTest, EveryModuleHoldsAHandleAndOnlyPathEventWindowHavePageScripts) {
    shell::Application app = assemble(tests::program_context());
    std::vector<std::string> with_scripts;
    app.manager().modules.for_each([&](const shell::CommandModule& module) {
        EXPECT_NE(module.app_handle(), nullptr) << module.name();
        EXPECT_FALSE(module.has_setup_step()) << module.name() << " kept its setup step";
        if (module.page_script()) with_scripts.push_back(module.name());
    });
    EXPECT_EQ(with_scripts, (std::vector<std::string>{"path", "event", "window"}));
}

// Each state type must be registered on the handle. The process arguments must equal the process
// command line split with the module file name, and channel data must start empty.
TEST_F(ShellAssemblyTest, ManagesTheStatesOnce) {
    shell::Application app = assemble(tests::program_context());
    const shell::AppHandle& handle = app.handle();
    ASSERT_NE(handle.state<shell::ProcessArguments>(), nullptr);
    EXPECT_EQ(handle.state<shell::ProcessArguments>()->arguments,
              shell::split_command_line(platform::process_command_line(), platform::module_file_name()));
    EXPECT_NE(handle.state<shell::ScopeState>(), nullptr);
    ASSERT_NE(handle.state<shell::ChannelDataState>(), nullptr);
    EXPECT_TRUE(handle.state<shell::ChannelDataState>()->data->with([](auto& data) { return data.empty(); }));
    EXPECT_NE(handle.state<shell::PathResolver>(), nullptr);
    EXPECT_NE(handle.state<shell::MenuChannels>(), nullptr);
}

// The raw input list is process-wide and grows with every assembly, so only the two entries past
// the earlier size are checked. Both carry the same device list, and no window exists before the
// run.
TEST_F(ShellAssemblyTest, ProbesOnceMakesTheProcessDpiAwareAndRegistersRawInputTwice) {
    const std::size_t before = platform::raw_input_registrations().size();
    shell::Application app = assemble(tests::program_context());
    EXPECT_EQ(record_->probes, 1U);
    EXPECT_EQ(record_->attachments, 1U);
    EXPECT_EQ(platform::process_dpi_awareness(), platform::DpiAwareness::per_monitor_v2);
    const auto registrations = platform::raw_input_registrations();
    ASSERT_EQ(registrations.size(), before + 2);
    const std::vector<platform::RawInputDevice> foreground{{1, 2, 0x2000}, {1, 6, 0x2000}};
    EXPECT_EQ(registrations[before], foreground);
    EXPECT_EQ(registrations[before + 1], foreground);
    EXPECT_TRUE(record_->windows.empty()) << "no window before the run";
}

// The config is copied before the move so it can be compared with the manager's; both the manager
// and its page keep the builder's key.
TEST_F(ShellAssemblyTest, MovesTheContextIntoTheManager) {
    context::ApplicationContext context = tests::program_context();
    const context::AppConfig config = context.config;
    shell::Application app = assemble(std::move(context));
    EXPECT_EQ(app.manager().config, config);
    EXPECT_EQ(app.manager().invoke_key, "key");
    EXPECT_EQ(app.manager().page.invoke_key, "key");
    EXPECT_EQ(app.manager().page.bridge_script, "bridge");
    // A fresh manager neither restarts on exit nor has a channel interceptor.
    EXPECT_FALSE(app.manager().restart_on_exit.load());
    EXPECT_FALSE(app.manager().channel_interceptor.has_value());
}

// The menu event slot is process-wide. Delivery succeeds but posts no wakeup to the second
// backend, so a handler from an earlier assembly stays and the second does not replace it.
TEST_F(ShellAssemblyTest, MenuEventHandlerSlotKeepsTheFirstHandler) {
    shell::Application first = assemble(tests::program_context());
    auto second_record = std::make_shared<HeadlessRecord>();
    AssemblyServices second_services = services();
    second_services.backend = shell::headless::headless_factory(HeadlessOptions{}, second_record);
    shell::Application second =
        assemble_shell(shell::make_builder("key", "bridge"), tests::program_context(), second_services);
    EXPECT_TRUE(platform::deliver_menu_event("item"));
    EXPECT_EQ(second_record->wakeup_posts.load(), 0U);
}

// One plugins entry: the module, the JSON placed under its name in the config, and whether
// assembly must then fail.
struct PluginsCase {
    const char* name;
    std::string module;
    nlohmann::json value;
    bool fails;
};

// Lets gtest print the case by name instead of dumping its bytes.
void PrintTo(const PluginsCase& c, std::ostream* out) { *out << c.name; }

class PluginsEntry : public ShellAssemblyTest, public testing::WithParamInterface<PluginsCase> {};

// On success the module must keep the value as its settings; tray has no module, so it passes
// without being found. On failure the panic must carry the prefix, the module in backticks and the
// config path of the entry.
TEST_P(PluginsEntry, FailsOnlyForModulesThatReadSettings) {
    const PluginsCase& c = GetParam();
    context::ApplicationContext context = tests::program_context();
    context.config.plugins[c.module] = c.value;
    if (!c.fails) {
        shell::Application app = assemble(std::move(context));
        bool found = false;
        app.manager().modules.for_each([&](const shell::CommandModule& module) {
            if (module.name() == c.module) {
                found = true;
                EXPECT_EQ(module.settings(), c.value);
            }
        });
        EXPECT_TRUE(found || c.module == "tray");
        return;
    }
    const std::string message = failure_of(std::move(context));
    EXPECT_TRUE(message.starts_with("error while running Velmo: ")) << message;
    EXPECT_NE(message.find("`" + c.module + "`"), std::string::npos) << message;
    EXPECT_NE(message.find("Error deserializing 'plugins." + c.module + "' within your Usher configuration: "),
              std::string::npos)
        << message;
}

// path, app and menu read their settings and fail on an object, number, text or array, while null
// passes; the other modules keep any value unread.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginsEntry,
    testing::Values(PluginsCase{"PathObject", "path", nlohmann::json::object(), true},
                    PluginsCase{"PathNumber", "path", 3, true},
                    PluginsCase{"PathNull", "path", nullptr, false},
                    PluginsCase{"AppText", "app", "x", true},
                    PluginsCase{"AppNull", "app", nullptr, false},
                    PluginsCase{"MenuArray", "menu", nlohmann::json::array(), true},
                    PluginsCase{"EventObjectNotRead", "event", {{"a", 1}}, false},
                    PluginsCase{"WindowNumberNotRead", "window", 7, false},
                    PluginsCase{"WebviewTextNotRead", "webview", "x", false},
                    PluginsCase{"ResourcesTrueNotRead", "resources", true, false},
                    PluginsCase{"ImageObjectNotRead", "image", nlohmann::json::object(), false},
                    PluginsCase{"ChannelObjectNotRead", "__USHER_CHANNEL__", nlohmann::json::object(), false},
                    PluginsCase{"UnknownModuleIgnored", "tray", nlohmann::json::object(), false}),
    [](const testing::TestParamInfo<PluginsCase>& param_info) { return std::string(param_info.param.name); });

// The panic report goes to stderr, starts with the thread line, points at a fixed location in main
// and carries the full message, including the type the menu entry needed.
TEST_F(ShellAssemblyTest, PluginsFailureIsReportedAtMainsLocation) {
    context::ApplicationContext context = tests::program_context();
    context.config.plugins["menu"] = 1;
    testing::internal::CaptureStderr();
    (void)failure_of(std::move(context));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(report.starts_with("thread '")) << report;
    EXPECT_NE(report.find("panicked at src\\main:8:10:\nerror while running Velmo: failed to initialise module "
                          "`menu`: Error deserializing 'plugins.menu' within your Usher configuration: invalid "
                          "type: integer `1`, expected unit\n"),
              std::string::npos)
        << report;
}

// A spawner that returns no thread and an error code makes assembly panic with the spawn failure
// instead of going on.
TEST_F(ShellAssemblyTest, RefusedWaitThreadEndsTheAssembly) {
    AssemblyServices s = services();
    s.spawn = [](platform::ThreadSpec, std::unique_ptr<platform::ThreadMain>) {
        return platform::SpawnResult{std::nullopt, std::make_error_code(std::errc::resource_unavailable_try_again)};
    };
    try {
        (void)assemble_shell(shell::make_builder("k", "b"), tests::program_context(), s);
        FAIL() << "the assembly went on without its wait thread";
    } catch (const platform::Panic& failure) {
        EXPECT_TRUE(failure.message.starts_with("failed to spawn thread: ")) << failure.message;
    }
}

// Notes its own release, to show what a failed assembly lets go of.
class ReleaseNotingSource final : public context::AssetSource {
public:
    // The flag is shared with the test so it can still be read after the source is destroyed.
    explicit ReleaseNotingSource(std::shared_ptr<bool> released) : released_(std::move(released)) {}
    // The destructor sets the flag, marking when the owner of the provider let it go; the other
    // overrides serve no assets.
    ~ReleaseNotingSource() override { *released_ = true; }
    void on_setup(context::SetupTarget&) override {}
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view) const override { return std::nullopt; }
    std::span<const context::AssetEntry> list_assets() const override { return {}; }
    context::ContentHashSequence content_policy_hashes(std::string_view) const override { return {}; }

private:
    std::shared_ptr<bool> released_;
};

// The embedded zero makes setting the environment variable fail. Assembly panics before the loop
// is created, so no probe is recorded. The context, with its asset source, is already released
// when failure_of returns.
TEST_F(ShellAssemblyTest, FailedFixedRuntimeStepReleasesTheContextWithTheManager) {
    auto released = std::make_shared<bool>(false);
    context::ApplicationContext context = tests::program_context();
    context.asset_provider = context::AssetProvider(std::make_unique<ReleaseNotingSource>(released));
    // The length argument keeps the zero byte, which a plain string literal would end at.
    context.config.bundle.windowsSettings.webViewInstallMode = context::FixedRuntime{std::string("a\0b", 3)};
    const std::string message = failure_of(std::move(context));
    EXPECT_TRUE(message.starts_with("failed to set environment variable")) << message;
    EXPECT_TRUE(*released);
    EXPECT_EQ(record_->probes, 0U) << "the loop was created after a failed fixed-runtime step";
}

// The modules hold shares of the manager: the application's end must still
// release the manager, and the context with it, whether the assembly
// finished or failed with modules already stored.
struct ReleaseCase {
    const char* name;
    nlohmann::json menu_settings;  // an array fails the eighth module
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

class ManagerRelease : public ShellAssemblyTest, public testing::WithParamInterface<ReleaseCase> {};

// The application lives only inside the try block, so the flag is read once during its life and
// once after. stderr is captured to swallow the report of the failing case.
TEST_P(ManagerRelease, ReleasesTheContextWithTheApplication) {
    auto released = std::make_shared<bool>(false);
    context::ApplicationContext context = tests::program_context();
    context.asset_provider = context::AssetProvider(std::make_unique<ReleaseNotingSource>(released));
    context.config.plugins["menu"] = GetParam().menu_settings;
    testing::internal::CaptureStderr();
    try {
        const shell::Application app = assemble(std::move(context));
        EXPECT_FALSE(*released) << "released while the application lives";
    } catch (const platform::Panic&) {
    }
    // The captured text is discarded; only the release is checked.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(*released);
}

// Null menu settings assemble fully; an array fails the menu module after the seven before it are
// stored.
INSTANTIATE_TEST_SUITE_P(Cases, ManagerRelease,
                         testing::Values(ReleaseCase{"Assembled", nullptr},
                                         ReleaseCase{"FailedAfterSevenModules", nlohmann::json::array()}),
                         [](const testing::TestParamInfo<ReleaseCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// Assembling from a thread other than the primary one panics with exactly this message.
TEST_F(ShellAssemblyTest, LoopIsCreatedOnlyOnThePrimaryThread) {
    std::string message;
    std::thread other([&] {
        try {
            (void)assemble(tests::program_context());
        } catch (const platform::Panic& failure) {
            message = failure.message;
        }
    });
    other.join();
    EXPECT_EQ(message, "the event loop must be created on the primary thread");
}

// With run_on_any_thread set, another thread may create the loop, and the assembled application
// yields its runtime.
TEST_F(ShellAssemblyTest, AnyThreadSwitchLetsAnotherThreadCreateTheLoop) {
    bool assembled = false;
    std::thread other([&] {
        shell::ShellBuilder builder = shell::make_builder("k", "b");
        builder.run_on_any_thread = true;
        shell::Application app = assemble_shell(std::move(builder), tests::program_context(), services());
        assembled = app.take_runtime().has_value();
    });
    other.join();
    EXPECT_TRUE(assembled);
}

// The environment is process-wide, so the variable is cleared before and after each test to keep
// values from leaking between tests.
class FixedRuntimeStep : public ShellAssemblyTest {
protected:
    void SetUp() override { ::unsetenv(std::string(shell::kWebViewFolderVariable).c_str()); }
    void TearDown() override { ::unsetenv(std::string(shell::kWebViewFolderVariable).c_str()); }

    std::optional<std::string> variable() const {
        return platform::environment_variable(std::string(shell::kWebViewFolderVariable));
    }
};

TEST_F(FixedRuntimeStep, InstallerManagedKeepsTheInheritedValue) {
    // The setter must report no error, as ASSERT_FALSE checks. In the default install mode the
    // inherited value must survive assembly.
    ASSERT_FALSE(platform::set_environment_variable(shell::kWebViewFolderVariable, "inherited"));
    shell::Application app = assemble(tests::program_context());
    EXPECT_EQ(variable(), "inherited");
}

TEST_F(FixedRuntimeStep, InstallerManagedLeavesItUnset) {
    shell::Application app = assemble(tests::program_context());
    EXPECT_EQ(variable(), std::nullopt);
}

// Windows traits join the executable's folder and the runtime name with a backslash, so
// "/opt/velmo/velmo.exe" and "runtime" give "/opt/velmo\runtime".
TEST_F(FixedRuntimeStep, FixedRuntimeJoinsOneFolderOntoTheExecutablesFolder) {
    context::ApplicationContext context = tests::program_context();
    context.config.bundle.windowsSettings.webViewInstallMode = context::FixedRuntime{"runtime"};
    AssemblyServices s = services();
    s.executable_path = [] { return std::optional<std::filesystem::path>("/opt/velmo/velmo.exe"); };
    shell::Application app = assemble_shell(shell::make_builder("k", "b"), std::move(context), s);
    EXPECT_EQ(variable(), "/opt/velmo\\runtime");
}

// Without an executable_path override, the recorded executable path is used, and Linux traits give
// the same result as the std::filesystem join.
TEST_F(FixedRuntimeStep, FixedRuntimeUsesTheRecordedExecutableByDefault) {
    context::ApplicationContext context = tests::program_context();
    context.config.bundle.windowsSettings.webViewInstallMode = context::FixedRuntime{"runtime"};
    AssemblyServices s = services();
    s.traits = platform::linux_traits();
    shell::Application app = assemble_shell(shell::make_builder("k", "b"), std::move(context), s);
    ASSERT_TRUE(platform::recorded_executable_path().has_value());
    EXPECT_EQ(variable(), (platform::recorded_executable_path()->parent_path() / "runtime").string());
}

// When the lookup yields no path, the variable stays unset and assembly still succeeds.
TEST_F(FixedRuntimeStep, FixedRuntimeWithoutExecutablePathSetsNothing) {
    context::ApplicationContext context = tests::program_context();
    context.config.bundle.windowsSettings.webViewInstallMode = context::FixedRuntime{"runtime"};
    AssemblyServices s = services();
    s.executable_path = [] { return std::optional<std::filesystem::path>(); };
    shell::Application app = assemble_shell(shell::make_builder("k", "b"), std::move(context), s);
    EXPECT_EQ(variable(), std::nullopt);
}

}  // namespace
}  // namespace velmo::startup
