// Runs the rendered bridge and the event module's script together in Node and
// checks that removing a listener forgets its callback in the bridge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "shell/app/manager.h"
#include "shell/modules/module_scripts.h"
#include "src/page_bridge_script.h"
#include "support/node_script.h"

namespace velmo::startup {
namespace {

// Three pending calls stand for three listeners' callbacks: "ping" 1 and 2,
// and "pong" 1. Listener "ping" 1 is removed through the event module, the
// call behind "pong" 1 directly by its error id; then every id is settled.
constexpr std::string_view kHarnessAfter = R"JS(
(async () => {
  const usher = window.__USHER_INTERNALS__;
  const outcomes = {};
  const ids = {};
  for (const name of ['ping1', 'ping2', 'pong1']) {
    usher.invoke('listen', {}).then((v) => { outcomes[name] = v; }, (e) => { outcomes[name] = 'rejected ' + e; });
    ids[name] = JSON.parse(posted[posted.length - 1]);
  }
  const table = {
    ping: { 1: { handlerId: ids.ping1.callback }, 2: { handlerId: ids.ping2.callback } },
    pong: { 1: { handlerId: ids.pong1.callback } },
  };
  window.__internal_unstable_listeners_object_id__ = table;

  window.__USHER_EVENT_MODULE__.unregisterListener('ping', 1);
  window.__USHER_EVENT_MODULE__.unregisterListener('ping', 3);
  window.__USHER_EVENT_MODULE__.unregisterListener('none', 1);
  usher.unregisterCallback(ids.pong1.error);
  usher.unregisterCallback(123456);

  for (const name of ['ping1', 'ping2', 'pong1']) {
    usher.settle(ids[name].callback, 'settled ' + name);
    usher.settle(ids[name].error, 'failed ' + name);
  }
  await new Promise((resolve) => setTimeout(resolve, 0));
  console.log(JSON.stringify({ outcomes, ping: Object.keys(table.ping), pong: Object.keys(table.pong) }));
})().catch((e) => console.log('threw: ' + e));
)JS";

TEST(ListenerRemovalInNode, ForgetsTheRemovedListenersCallbackOnly) {
    if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
    const std::string output = tests::run_node_script(
        std::string(tests::kPostedMessagesStub) + render_page_bridge_script("HelloWorld0123456789", platform::linux_traits()) +
        shell::render_event_script(shell::EventListenerNames{}) + std::string(kHarnessAfter));
    ASSERT_TRUE(nlohmann::json::accept(output)) << output;
    const nlohmann::json report = nlohmann::json::parse(output);

    // The removed listener's call never settles; the others settle once.
    EXPECT_EQ(report["outcomes"], nlohmann::json({{"ping2", "settled ping2"}}));
    EXPECT_EQ(report["ping"], nlohmann::json({"2"}));
    EXPECT_EQ(report["pong"], nlohmann::json({"1"}));
}

}  // namespace
}  // namespace velmo::startup
