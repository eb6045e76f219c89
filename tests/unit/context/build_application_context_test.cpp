/*
 * Tests build_application_context by swapping its step callbacks in ContextBuildInputs for logging
 * wrappers, so each test can see which steps ran, in what order, and where a panic stopped the
 * build. A panic reaches the test as a thrown platform::Panic carrying its message, and a
 * "panicked at" line with the builder's location goes to standard error, which the tests capture
 * and search. Parse failures are either injected by the wrappers or caused by giving the
 * configuration and identity steps texts that do not parse. The other tests check which optional
 * fields of ApplicationContext stay empty and that the icon step's result is kept.
 */
#include "context/build_application_context.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context/config/make_app_config.h"
#include "context/frontend_url.h"
#include "context/icon/default_window_icon.h"
#include "platform/panic.h"

namespace velmo::context {
namespace {

// The message a failed unwrap panics with: the fixed prefix used again in BuilderParseFailure,
// then the injected description. Both the thrown Panic and the standard error line must carry it.
const std::string kParseFailure = "called `Result::unwrap()` on an `Err` value: injected parse error";

// Inputs whose steps log themselves before running the real step; the step
// named `failing` panics as a parse failure instead.
ContextBuildInputs logging_inputs(std::vector<std::string>& log, const std::string& failing) {
    // The step is logged before it panics, so the failing step is the last entry in the log. Every
    // step name used here is a non-empty literal, so an empty `failing` makes no step panic.
    const auto enter = [&log, failing](const std::string& step) {
        log.push_back(step);
        if (step == failing) platform::panic(kParseFailure, platform::kContextBuilderLocation);
    };
    ContextBuildInputs inputs;
    // Each wrapper holds a copy of `enter`, which refers to `log`, so the vector must outlive
    // every use of the returned inputs.
    inputs.make_config = [enter](std::string_view address) {
        enter("configuration");
        return make_app_config(address);
    };
    inputs.make_asset_provider = [enter](AssetTable table) {
        enter("asset provider");
        return make_asset_provider(std::move(table));
    };
    inputs.load_icon = [enter] {
        enter("icon");
        return load_default_window_icon();
    };
    inputs.make_identity = [enter](std::string_view version, std::string_view address) {
        enter("package identity");
        return make_package_identity(version, address);
    };
    inputs.make_access_authority = [enter] {
        enter("access authority");
        return make_access_authority();
    };
    return inputs;
}

struct FailureCase {
    std::string failing_step;
    std::vector<std::string> steps_run;
};

// Parameterized by the step that fails and by the exact log expected up to and including that
// step.
class BuilderFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(BuilderFailure, StopsAtTheFailingStepWithItsPanic) {
    std::vector<std::string> log;
    // Capture starts before the build so that the panic's report line is collected.
    testing::internal::CaptureStderr();
    try {
        build_application_context(make_empty_asset_table(), logging_inputs(log, GetParam().failing_step));
        // Reached only if the build returns without a panic.
        FAIL() << "no panic";
    } catch (const platform::Panic& raised) {
        EXPECT_EQ(raised.message, kParseFailure);
    }
    // The wrapper panics with kContextBuilderLocation, so the report names the builder's location
    // just as a failure inside a real step would.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("panicked at src\\main:7:14:\n" + kParseFailure),
              std::string::npos);
    // No step after the failing one may run: when "package identity" fails, "access authority" is
    // missing from the log.
    EXPECT_EQ(log, GetParam().steps_run);
}

// Configuration runs first, so its failure logs only itself. An identity failure comes after the
// asset provider and icon steps have run.
INSTANTIATE_TEST_SUITE_P(
    Steps, BuilderFailure,
    testing::Values(
        // An address that does not parse: before the icon is read.
        FailureCase{"configuration", {"configuration"}},
        // A version that does not parse: after the icon, before the catalogue.
        FailureCase{"package identity", {"configuration", "asset provider", "icon", "package identity"}}));

// The real configuration and identity steps, given texts that do not parse.
struct ParseFailureCase {
    std::string_view frontend_address;
    std::string_view version_text;
    std::vector<std::string> steps_run;
    std::string description;  // the parser's words after the fixed prefix
};

class BuilderParseFailure : public testing::TestWithParam<ParseFailureCase> {};

TEST_P(BuilderParseFailure, PanicsWithTheParsersDescriptionAtTheBuildersLocation) {
    std::vector<std::string> log;
    // An empty failing name keeps every remaining wrapper from panicking.
    ContextBuildInputs inputs = logging_inputs(log, "");
    // These two steps are no longer wrapped and write no log entries, so steps_run can list at
    // most "asset provider" and "icon".
    inputs.make_config = {};  // the real steps, so that their parsers fail
    inputs.make_identity = {};
    inputs.frontend_address = GetParam().frontend_address;
    inputs.version_text = GetParam().version_text;

    // Only this prefix is fixed. The rest of the message is the parser's description taken from
    // the case.
    const std::string prefix = "called `Result::unwrap()` on an `Err` value: ";
    testing::internal::CaptureStderr();
    try {
        build_application_context(make_empty_asset_table(), inputs);
        FAIL() << "no panic";
    } catch (const platform::Panic& raised) {
        EXPECT_EQ(raised.message, prefix + GetParam().description);
    }
    // Only the prefix is searched for, because the parser's description follows it on the same
    // line.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("panicked at src\\main:7:14:\n" + prefix),
              std::string::npos);
    EXPECT_EQ(log, GetParam().steps_run);
}

// An address failure happens in the first step, so no wrapped step runs and the log stays empty.
// The version cases use VELMO_FRONTEND_URL so that configuration succeeds; the asset provider and
// icon steps then run before identity fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, BuilderParseFailure,
    testing::Values(
        // The address fails inside the configuration step: no icon is read.
        ParseFailureCase{"https://exa mple.test/app/", "0.5.0", {}, "forbidden character 0x20 in host \"exa mple.test\""},
        ParseFailureCase{"no address", "0.5.0", {}, "relative address without a base: \"no address\""},
        ParseFailureCase{"velmo.quorbell.test/app/", "0.5.0", {},
                         "relative address without a base: \"velmo.quorbell.test/app/\""},
        // The version fails after the icon step, before the catalogue.
        ParseFailureCase{VELMO_FRONTEND_URL, "0.5", {"asset provider", "icon"},
                         "unexpected end of input after minor version number, expected '.'"},
        ParseFailureCase{VELMO_FRONTEND_URL, "v0.5.0", {"asset provider", "icon"}, "unexpected character 'v' while parsing major version number, expected a digit"}));

// With no failure injected, each of the five steps runs once, in this order.
TEST(BuildApplicationContext, RunsTheStepsInOrder) {
    std::vector<std::string> log;
    const ApplicationContext context = build_application_context(make_empty_asset_table(), logging_inputs(log, ""));
    EXPECT_EQ(log, (std::vector<std::string>{"configuration", "asset provider", "icon", "package identity",
                                             "access authority"}));
}

TEST(BuildApplicationContext, LeavesAppIconBytesAndExtraScriptsAbsent) {
    // Only the icon step is replaced; every other input keeps its default. Because the icon step
    // returns nothing, the default window icon must stay absent as well.
    ContextBuildInputs inputs;
    inputs.load_icon = [] { return std::optional<AppIcon>{}; };
    const ApplicationContext context = build_application_context(make_empty_asset_table(), inputs);
    EXPECT_FALSE(context.app_icon_bytes.has_value());
    EXPECT_FALSE(context.extra_page_scripts.has_value());
    EXPECT_FALSE(context.default_window_icon.has_value());
}

TEST(BuildApplicationContext, KeepsTheIconThatTheIconStepRead) {
    ContextBuildInputs inputs;
    // A 2×2 icon at four bytes a pixel needs 2*2*4 = 16 bytes, all set to 0x7F here.
    const AppIcon icon{std::vector<std::uint8_t>(2 * 2 * 4, 0x7F), 2, 2};
    inputs.load_icon = [icon] { return std::optional<AppIcon>(icon); };
    const ApplicationContext context = build_application_context(make_empty_asset_table(), inputs);
    ASSERT_TRUE(context.default_window_icon.has_value());
    // The context keeps an icon equal to the one returned, with the same pixels, width and height.
    EXPECT_EQ(*context.default_window_icon, icon);
}

}  // namespace
}  // namespace velmo::context
