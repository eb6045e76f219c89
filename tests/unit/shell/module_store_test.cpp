/*
 * ModuleStore keeps CommandModules in order of addition and runs each one's setup step with
 * settings looked up by the module's name. The tests show that setup runs once per module, on add
 * or on a later initialise_all. They also show that adding a module under an existing name
 * replaces it and moves it to the end, and that a failing setup leaves the store unchanged. After
 * a panic in setup, take_all still empties the store. Further tests pin read_no_settings'
 * messages, the error text of setup_without_settings, and the two reserved names that
 * CommandModule::build refuses.
 */
#include "shell/app/module_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/panic.h"
#include "shell/app/application.h"
#include "shell/app/command_module.h"

namespace velmo::shell {
namespace {

// The store never reaches the handle's runtime or manager when modules have
// no custom protocols, so tests can hand the same handle around.
class ModuleStoreTest : public testing::Test {
protected:
    // Returns the table's entry for a module name, or JSON null when the table has none.
    static PluginSettingsLookup plugins(nlohmann::json table) {
        return [table = std::move(table)](std::string_view name) {
            const auto found = table.find(std::string(name));
            return found == table.end() ? nlohmann::json(nullptr) : *found;
        };
    }

    // A module whose setup step counts its runs and fails when told to.
    CommandModule counted(std::string name, std::shared_ptr<int> runs, bool fail = false) {
        // The run counter is shared, so the test can read it after the module has been moved into
        // the store.
        return CommandModule::build(ModuleParts{
            .name = std::move(name),
            .page_script = std::nullopt,
            .command_handler = nullptr,
            .setup = [runs, fail](const AppHandle&, const nlohmann::json&) -> std::optional<std::string> {
                ++*runs;
                if (fail) return "it failed";
                return std::nullopt;
            },
            .event_hook = std::nullopt,
        });
    }

    const AppHandle& handle() const { return *handle_; }

    // A handle with nothing behind it; the store only copies it.
    std::unique_ptr<AppHandle> handle_ =
        std::make_unique<AppHandle>(RuntimeHandle(nullptr), nullptr, nullptr);
};

TEST_F(ModuleStoreTest, AddKeepsOrderAndReplacesSameNameAtTheEnd) {
    ModuleStore store;
    auto runs = std::make_shared<int>(0);
    // add returns an optional error, so false means that the module was set up and stored.
    ASSERT_FALSE(store.add(counted("a", runs), handle(), plugins({})));
    ASSERT_FALSE(store.add(counted("b", runs), handle(), plugins({})));
    ASSERT_FALSE(store.add(counted("a", runs), handle(), plugins({})));
    // The second "a" replaced the first and was placed after "b"; each of the three adds ran its
    // setup, hence 3 runs.
    EXPECT_EQ(store.names(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(*runs, 3);
}

TEST_F(ModuleStoreTest, FailedInitialisationLeavesTheStoreUnchanged) {
    ModuleStore store;
    auto runs = std::make_shared<int>(0);
    ASSERT_FALSE(store.add(counted("a", runs), handle(), plugins({})));
    // The replacement's setup fails, so the earlier "a" stays in place.
    const auto failure = store.add(counted("a", runs, true), handle(), plugins({}));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, ShellError::Kind::module_initialisation);
    EXPECT_EQ(failure->subject, "a");
    // The message format is: "failed to initialise module `<name>`: " followed by the setup's own
    // text.
    EXPECT_EQ(failure->describe(), "failed to initialise module `a`: it failed");
    EXPECT_EQ(store.names(), (std::vector<std::string>{"a"}));
}

// The application's end empties the store; a panic in a setup step may have
// poisoned its lock on the way, and the teardown must not panic again.
TEST_F(ModuleStoreTest, TakeAllEmptiesEvenAPoisonedStore) {
    ModuleStore store;
    auto runs = std::make_shared<int>(0);
    ASSERT_FALSE(store.add(counted("a", runs), handle(), plugins({})));
    CommandModule panicking = CommandModule::build(ModuleParts{
        .name = "b",
        .page_script = std::nullopt,
        .command_handler = nullptr,
        .setup = [](const AppHandle&, const nlohmann::json&) -> std::optional<std::string> {
            // platform::panic throws platform::Panic, as EXPECT_THROW below expects.
            platform::panic("setup failed", platform::PanicLocation{"test", 1, 1});
        },
        .event_hook = std::nullopt,
    });
    // stderr is captured around the panicking add and then thrown away, keeping the panic's output
    // out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_THROW(store.add(std::move(panicking), handle(), plugins({})), platform::Panic);
    testing::internal::GetCapturedStderr();

    std::vector<CommandModule> taken;
    // take_all must not throw after the panic, and it returns only "a", since "b" never made it
    // into the store.
    EXPECT_NO_THROW(taken = store.take_all());
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken.front().name(), "a");
}

TEST_F(ModuleStoreTest, SetupStepRunsOnceAcrossInitialisations) {
    ModuleStore store;
    auto runs = std::make_shared<int>(0);
    ASSERT_FALSE(store.add(counted("a", runs), handle(), plugins({})));
    // Modules that have already been set up are skipped, so neither of these calls runs "a" again.
    ASSERT_FALSE(store.initialise_all(handle(), plugins({})));
    ASSERT_FALSE(store.initialise_all(handle(), plugins({})));
    EXPECT_EQ(*runs, 1);
}

TEST_F(ModuleStoreTest, InitialisationHandsEachModuleItsEntryOrNull) {
    ModuleStore store;
    auto runs = std::make_shared<int>(0);
    // Module "a" gets its entry {"x": 1}; the next add's table has only "a", so "b" gets null.
    ASSERT_FALSE(store.add(counted("a", runs), handle(), plugins({{"a", {{"x", 1}}}})));
    ASSERT_FALSE(store.add(counted("b", runs), handle(), plugins({{"a", 5}})));
    std::vector<nlohmann::json> seen;
    // settings() returns what each module was given at setup, in store order.
    store.for_each([&](const CommandModule& m) { seen.push_back(m.settings()); });
    EXPECT_EQ(seen, (std::vector<nlohmann::json>{{{"x", 1}}, nullptr}));
}

TEST_F(ModuleStoreTest, InitialiseAllStopsAtTheFirstFailure) {
    auto runs = std::make_shared<int>(0);
    // Modules given to the constructor are not set up yet; initialise_all runs them in order.
    ModuleStore prefilled([&] {
        std::vector<CommandModule> list;
        list.push_back(counted("a", runs, true));
        list.push_back(counted("b", runs));
        return list;
    }());
    const auto failure = prefilled.initialise_all(handle(), plugins({}));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->subject, "a");
    // "a" fails first, so "b" never runs and the count stays at 1.
    EXPECT_EQ(*runs, 1);
}

struct SettingsCase {
    const char* name;
    nlohmann::json value;
    std::optional<std::string> error;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class ReadNoSettings : public testing::TestWithParam<SettingsCase> {};

// Only null passes; every other JSON type gets a message naming its kind and, for scalars, its
// value.
TEST_P(ReadNoSettings, AcceptsOnlyNull) { EXPECT_EQ(read_no_settings(GetParam().value), GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Values, ReadNoSettings,
    testing::Values(SettingsCase{"Null", nullptr, std::nullopt},
                    SettingsCase{"Object", nlohmann::json::object(), "invalid type: map, expected unit"},
                    SettingsCase{"Array", nlohmann::json::array(), "invalid type: sequence, expected unit"},
                    SettingsCase{"True", true, "invalid type: boolean `true`, expected unit"},
                    SettingsCase{"Integer", 5, "invalid type: integer `5`, expected unit"},
                    SettingsCase{"Negative", -2, "invalid type: integer `-2`, expected unit"},
                    SettingsCase{"Float", 1.5, "invalid type: floating point `1.5`, expected unit"},
                    SettingsCase{"Text", "on", "invalid type: string \"on\", expected unit"}),
    [](const testing::TestParamInfo<SettingsCase>& param_info) { return std::string(param_info.param.name); });

TEST(SetupWithoutSettings, NamesTheModuleInItsError) {
    int runs = 0;
    // The wrapper checks the settings first; anything other than null is refused with a message
    // that names plugins.<name>, and the wrapped step does not run.
    const ModuleSetupStep step = setup_without_settings("path", [&](const AppHandle&) -> std::optional<std::string> {
        ++runs;
        return std::nullopt;
    });
    const AppHandle handle(RuntimeHandle(nullptr), nullptr, nullptr);
    EXPECT_EQ(step(handle, {{"a", 1}}),
              "Error deserializing 'plugins.path' within your Usher configuration: invalid type: map, expected unit");
    EXPECT_EQ(runs, 0);
    // With null settings, the wrapped step runs and its empty result is passed through.
    EXPECT_EQ(step(handle, nullptr), std::nullopt);
    EXPECT_EQ(runs, 1);
}

ModuleParts named(std::string name) {
    // The fields in order: name, page script, command handler, setup and event hook, all empty
    // except the name.
    return ModuleParts{std::move(name), std::nullopt, nullptr, std::nullopt, std::nullopt};
}

TEST(BuildModule, RefusesTheReservedNames) {
    for (const char* name : {"core", "usher"}) {
        try {
            (void)CommandModule::build(named(name));
            // Reached only when build returns instead of panicking for a reserved name.
            FAIL() << name << " was accepted";
        } catch (const platform::Panic& failure) {
            // The panic message starts with "valid plugin: " and contains the refused name.
            EXPECT_TRUE(failure.message.starts_with("valid plugin: ")) << failure.message;
            EXPECT_NE(failure.message.find(name), std::string::npos);
        }
    }
}

TEST(BuildModule, AcceptsOtherNames) {
    // Only the exact reserved names are refused; "cores" merely begins with one of them.
    const CommandModule module = CommandModule::build(named("cores"));
    EXPECT_EQ(module.name(), "cores");
}

}  // namespace
}  // namespace velmo::shell
