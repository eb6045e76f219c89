#include "shell/script/shell_page_scripts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/node_script.h"

namespace velmo::shell {
namespace {

TEST(PagePattern, BrownfieldIsTheJsonKeyPatternWithTheValueBrownfield) {
    const auto json = page_pattern_json(context::BrownfieldPattern{});
    ASSERT_TRUE(std::holds_alternative<std::string>(json));
    EXPECT_EQ(std::get<std::string>(json), R"({"pattern":"brownfield"})");
}

TEST(PagePattern, AnIsolationFolderIsRefused) {
    const auto json = page_pattern_json(context::IsolationPattern{"dist-isolation"});
    ASSERT_TRUE(std::holds_alternative<ShellError>(json));
    EXPECT_EQ(std::get<ShellError>(json).describe(),
              "runtime error: the isolation pattern is not supported; only brownfield is");
    EXPECT_TRUE(std::holds_alternative<ShellError>(render_pattern_script(context::IsolationPattern{"x"})));
}

TEST(PagePattern, ThePageSeesTheFrozenPatternObject) {
    if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
    const std::string script = std::get<std::string>(render_pattern_script(context::BrownfieldPattern{}));
    const std::string output = tests::run_node_script(script + R"JS(
window.__USHER_PATTERN__ = { pattern: 'replaced' };
try { window.__USHER_PATTERN__.pattern = 'changed'; } catch (e) {}
console.log(JSON.stringify({ value: window.__USHER_PATTERN__, frozen: Object.isFrozen(window.__USHER_PATTERN__) }));
)JS");
    ASSERT_TRUE(nlohmann::json::accept(output)) << output;
    EXPECT_EQ(nlohmann::json::parse(output),
              nlohmann::json({{"value", {{"pattern", "brownfield"}}}, {"frozen", true}}));
}

// Ways a page script might change what every object inherits; each must fail
// (throw, or leave Object.prototype unchanged) once the script has run.
constexpr std::string_view kPollutionAttempts = R"JS(
const attempts = {
  assign: () => { Object.prototype.polluted = 1; },
  strictAssign: () => { 'use strict'; Object.prototype.polluted = 1; },
  throughProto: () => { ({}).__proto__.polluted = 1; },
  merge: () => { Object.assign(({}).__proto__, JSON.parse('{"__proto__": {"polluted": 1}}')['__proto__']); },
  define: () => { Object.defineProperty(Object.prototype, 'polluted', { value: 1 }); },
  replaceToString: () => { Object.prototype.toString = () => 'polluted'; },
  deleteToString: () => { delete Object.prototype.toString; },
};
const result = {};
for (const [name, attempt] of Object.entries(attempts)) {
  try { attempt(); } catch (e) { }
  result[name] = ({}).polluted === undefined && ({}).toString() === '[object Object]';
}
result.frozen = Object.isFrozen(Object.prototype);
console.log(JSON.stringify(result));
)JS";

TEST(FreezePrototype, NoScriptCanChangeWhatEveryObjectInherits) {
    if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
    const std::string output = tests::run_node_script(std::string(freeze_prototype_script()) +
                                                      std::string(kPollutionAttempts));
    ASSERT_TRUE(nlohmann::json::accept(output)) << output;
    const nlohmann::json result = nlohmann::json::parse(output);
    for (const auto& [name, held] : result.items()) EXPECT_EQ(held, true) << name;
}

TEST(FreezePrototype, WithoutTheScriptTheAttemptsSucceed) {
    if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
    const std::string output = tests::run_node_script(std::string(kPollutionAttempts));
    ASSERT_TRUE(nlohmann::json::accept(output)) << output;
    EXPECT_EQ(nlohmann::json::parse(output)["assign"], false) << "the attempts would prove nothing";
}

}  // namespace
}  // namespace velmo::shell
