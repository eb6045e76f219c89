// Runs the rendered bridge in Node with a stand-in for the web view's message
// handler, and checks the messages it posts and how it settles calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/page_bridge_script.h"
#include "support/node_script.h"

namespace velmo::startup {
namespace {

// Any 20 Z85 characters will do; the tests only check that the key comes back unchanged in the
// posted messages.
constexpr std::string_view kKey = "HelloWorld0123456789";

// Appended after the stub and the rendered bridge, so it can use window.__USHER_INTERNALS__ and
// the posted array from the earlier parts of the combined script. Each call is settled with its
// right id and then with the other id, to show that the later settle is ignored. The whole report
// is printed as one JSON line for SetUp to parse.
constexpr std::string_view kHarnessAfter = R"JS(
(async () => {
  const usher = window.__USHER_INTERNALS__;
  const report = { osName: usher.osName, fetch: usher.fetchChannelDataCommand };

  const succeeding = usher.invoke('plugin:path|resolve', { path: 'a', n: 1 });
  report.first = JSON.parse(posted[0]);
  usher.settle(report.first.callback, { resolved: 'a' });
  usher.settle(report.first.error, 'too late');
  report.firstOutcome = await succeeding.then((v) => ['ok', v], (e) => ['err', e]);

  const failing = usher.invoke('nothing');
  report.second = JSON.parse(posted[1]);
  usher.settle(report.second.error, 'Command nothing not found');
  usher.settle(report.second.callback, 'too late');
  report.secondOutcome = await failing.then((v) => ['ok', v], (e) => ['err', e]);

  const cyclic = {};
  cyclic.self = cyclic;
  report.cyclicOutcome = await usher.invoke('x', cyclic).then(() => 'ok', () => 'err');
  // Calls that the native side would drop unread are refused here at once,
  // so that their promises settle.
  report.unsendable = [];
  for (const [cmd, args] of [[5, {}], ['x', null], ['x', 'text'], ['x', [1]], ['x', 3]]) {
    report.unsendable.push(await usher.invoke(cmd, args).then(() => 'ok', (e) => e instanceof TypeError));
  }
  report.postedCount = posted.length;

  usher.settle(9999, 'unknown id');
  window.__USHER_INTERNALS__ = null;
  report.stillInstalled = window.__USHER_INTERNALS__ === usher;
  console.log(JSON.stringify(report));
})();
)JS";


class BridgeInNode : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
        // The parts are joined in order: the stub must exist before the bridge runs, and the
        // harness must come last. Node runs once per test, because SetUp runs before each one.
        const std::string output = tests::run_node_script(std::string(tests::kPostedMessagesStub) +
                                                          render_page_bridge_script(kKey, platform::windows_traits()) +
                                                          std::string(kHarnessAfter));
        // Checking with accept first makes bad output fail with the text shown, rather than with a
        // parse exception.
        ASSERT_TRUE(nlohmann::json::accept(output)) << output;
        report_ = nlohmann::json::parse(output);
    }
    nlohmann::json report_;
};

TEST_F(BridgeInNode, ExposesTheRenderedValues) {
    EXPECT_EQ(report_["osName"], "windows");
    EXPECT_EQ(report_["fetch"], "plugin:__USHER_CHANNEL__|fetch");
}

TEST_F(BridgeInNode, PostsTheMessageObject) {
    const nlohmann::json& first = report_["first"];
    EXPECT_EQ(first["cmd"], "plugin:path|resolve");
    EXPECT_EQ(first["payload"], nlohmann::json({{"path", "a"}, {"n", 1}}));
    EXPECT_EQ(first["invokeKey"], kKey);
    ASSERT_TRUE(first["callback"].is_number_integer());
    ASSERT_TRUE(first["error"].is_number_integer());
    EXPECT_NE(first["callback"], first["error"]);
    // Exactly five fields: the command, the payload, the key and the two ids.
    EXPECT_EQ(first.size(), 5u);
}

TEST_F(BridgeInNode, SendsAnEmptyPayloadWithoutArguments) {
    EXPECT_EQ(report_["second"]["payload"], nlohmann::json::object());
    EXPECT_NE(report_["second"]["callback"], report_["first"]["callback"]);
    // Ids are not reused between calls.
    EXPECT_NE(report_["second"]["callback"], report_["first"]["error"]);
}

TEST_F(BridgeInNode, SettlesEachCallOnceByItsId) {
    EXPECT_EQ(report_["firstOutcome"], nlohmann::json({"ok", {{"resolved", "a"}}}));
    EXPECT_EQ(report_["secondOutcome"], nlohmann::json({"err", "Command nothing not found"}));
}

TEST_F(BridgeInNode, RejectsArgumentsThatAreNotJsonWithoutPosting) {
    EXPECT_EQ(report_["cyclicOutcome"], "err");
    // Only the two good calls were posted; the cyclic argument failed before posting.
    EXPECT_EQ(report_["postedCount"], 2);
}

TEST_F(BridgeInNode, RefusesACommandThatIsNotTextOrArgumentsThatAreNotAnObject) {
    // Each of the five calls is rejected with a TypeError.
    EXPECT_EQ(report_["unsendable"], nlohmann::json({true, true, true, true, true}));
    EXPECT_EQ(report_["postedCount"], 2) << "an unsendable call was posted";
}

// Assigning null to the global leaves the same object in place.
TEST_F(BridgeInNode, CannotBeReplacedByThePage) { EXPECT_EQ(report_["stillInstalled"], true); }

}  // namespace
}  // namespace velmo::startup
