// The scripts the shell prepares for a page, from the configuration: checked
// on the headless backend's record of the window it opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <vector>

#include "loop_harness.h"
#include "platform/panic.h"
#include "shell/script/shell_page_scripts.h"
#include "shell/assets/own_page_response.h"

namespace velmo::tests {
namespace {

using shell::headless::CloseWindowStep;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// What each prepared script is, by a mark that only that script carries.
std::vector<std::string> kinds_of(const std::vector<std::string>& scripts) {
    std::vector<std::string> kinds;
    for (const std::string& script : scripts) {
        // The marks are checked in this order, so a script carrying several marks gets the first
        // one's kind; the freeze script is matched by exact equality with the shell's own text
        // rather than by a mark.
        if (contains(script, "/* bridge */")) kinds.emplace_back("bridge");
        else if (contains(script, "const forOwnPages = false;")) kinds.emplace_back("refusing bridge");
        else if (script == shell::freeze_prototype_script()) kinds.emplace_back("freeze");
        else if (contains(script, "__USHER_PATTERN__")) kinds.emplace_back("pattern");
        else if (contains(script, "modules.path")) kinds.emplace_back("path");
        else if (contains(script, "unregisterListener")) kinds.emplace_back("event");
        else if (contains(script, "data-usher-drag-region")) kinds.emplace_back("window");
        else kinds.emplace_back("other");
    }
    return kinds;
}

// One instantiation: whether the prototype is frozen, and the script kinds expected in that order.
struct PreparationCase {
    const char* name;
    bool freeze_prototype;
    std::vector<std::string> kinds;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const PreparationCase& c, std::ostream* out) { *out << c.name; }

class PagePreparation : public testing::TestWithParam<PreparationCase> {};

TEST_P(PagePreparation, GivesThePageItsScriptsInOrder) {
    LoopHarness harness;
    // Only the freeze setting differs between the cases; everything else comes from the program's
    // context.
    harness.context.config.application.security.freezePrototype = GetParam().freeze_prototype;
    // Closing the only window ends the loop, so run_here returns.
    harness.options.script = {CloseWindowStep{"main"}};
    ASSERT_EQ(harness.run_here(), 0);
    ASSERT_EQ(harness.record->windows.size(), 1U);
    // The headless record keeps each opened window with the scripts it was given, in the order
    // given.
    const std::vector<std::string>& scripts = harness.record->windows[0].page_scripts;
    EXPECT_EQ(kinds_of(scripts), GetParam().kinds);
    // Whatever the settings, the pattern script must name brownfield.
    const auto pattern = std::find_if(scripts.begin(), scripts.end(),
                                      [](const std::string& s) { return contains(s, "__USHER_PATTERN__"); });
    ASSERT_NE(pattern, scripts.end());
    EXPECT_TRUE(contains(*pattern, R"({"pattern":"brownfield"})"));
}

// The freeze script sits after the pattern and before the module scripts; without it the module
// scripts follow the pattern directly.
INSTANTIATE_TEST_SUITE_P(
    Settings, PagePreparation,
    testing::Values(PreparationCase{"ProgramSettings", false, {"bridge", "refusing bridge", "pattern", "path", "event", "window"}},
                    PreparationCase{"FreezePrototype",
                                    true,
                                    {"bridge", "refusing bridge", "pattern", "freeze", "path", "event", "window"}}),
    [](const testing::TestParamInfo<PreparationCase>& param_info) { return std::string(param_info.param.name); });

TEST(PagePreparationPattern, AnIsolationFolderFailsTheWindowInsteadOfPretendingBrownfield) {
    LoopHarness harness;
    // An isolation folder is configured; the start must fail before any window opens.
    harness.context.config.application.security.pattern = context::IsolationPattern{"isolation-dist"};
    harness.options.script = {CloseWindowStep{"main"}};
    // Standard error is captured only to keep the panic report out of the test output; its text is
    // not checked.
    testing::internal::CaptureStderr();
    std::string message;
    // If run_here returns instead of panicking, `message` stays empty and the equality below
    // fails.
    try {
        harness.run_here();
    } catch (const platform::Panic& failure) {
        message = failure.message;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "Failed to setup app: runtime error: the isolation pattern is not supported; only "
                       "brownfield is");
    EXPECT_TRUE(harness.record->windows.empty());
}

// Holds one page, "/index.html", as plain bytes.
class OnePage final : public context::AssetSource {
public:
    void on_setup(context::SetupTarget&) override {}
    // Any key but "/index.html" yields no asset.
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const override {
        if (key != "/index.html") return std::nullopt;
        return std::vector<std::uint8_t>(kPage.begin(), kPage.end());
    }
    // Listing and hashes are empty: only get_asset matters to this test.
    std::span<const context::AssetEntry> list_assets() const override { return {}; }
    context::ContentHashSequence content_policy_hashes(std::string_view) const override { return {}; }

    static constexpr std::string_view kPage = "<!doctype html><title>own</title>";
};

TEST(OwnPageServing, TheWindowsServerAnswersFromTheProviderWhileTheShellRuns) {
    LoopHarness harness;
    // Replaces the program's assets with the one-page source.
    harness.context.asset_provider = context::AssetProvider(std::make_unique<OnePage>());
    std::optional<shell::OwnPageResponse> root;
    std::optional<shell::OwnPageResponse> deep_link;
    // The call step runs inside the loop while the window is open; it captures the record by value
    // and the two results by reference, which outlive the run.
    harness.options.script = {shell::headless::CallStep{[&, record = harness.record] {
                                  root = record->windows.at(0).own_pages("/");
                                  // "/deep/link" has no asset of its own, yet must also be
                                  // answered with the index page, as the loop below checks.
                                  deep_link = record->windows.at(0).own_pages("/deep/link");
                              }},
                              CloseWindowStep{"main"}};
    ASSERT_EQ(harness.run_here(), 0);
    // Both answers must carry the page's bytes and the HTML type.
    for (const auto* response : {&root, &deep_link}) {
        ASSERT_TRUE(response->has_value());
        EXPECT_EQ(std::string((*response)->body.begin(), (*response)->body.end()), OnePage::kPage);
        EXPECT_EQ((*response)->mime_type, "text/html");
    }
    // Once the shell has ended (the harness lets its own handle go), its
    // server answers nothing.
    harness.handle->reset();
    EXPECT_FALSE(harness.record->windows.at(0).own_pages("/").has_value());
}

}  // namespace
}  // namespace velmo::tests
