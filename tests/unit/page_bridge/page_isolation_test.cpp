// Runs the bridge scripts that pages get, as the shell wraps them, in Node
// with a stand-in for the document's origin and the web view's message
// handler: only the application's own origins get the key, and the checks
// in the page match the native reader's limits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "shell/bridge/bridge_message.h"
#include "shell/script/own_page_scripts.h"
#include "src/page_bridge_script.h"
#include "support/node_script.h"

namespace velmo::shell {
namespace {

// The key given to the renderer; the origin cases below check that this text never appears
// anywhere in what a foreign page prints.
constexpr std::string_view kKey = "HelloWorld0123456789";
// The reason a refused call is rejected with; the refused case below expects it after "Command
// greet ".
constexpr std::string_view kNotOwn = "not allowed: this page is not one of the application's own pages";


// Runs `body` after the scripts, in a page of `origin`; returns what it
// printed as JSON.
nlohmann::json run_in_page(const std::string& origin, const std::string& body) {
    // The frontend is a remote address, so own_page_origins puts its origin ahead of the shell's
    // two origins, as the next test shows.
    const auto frontend = platform::Url::parse("https://velmo.quorbell.test/app/");
    const context::FrontendLocation location = context::RemoteAddress{std::get<platform::Url>(frontend)};
    // self.origin gives the scripts the document's origin that they check, and the body later
    // reads the `posted` array that comes from the stub placed first.
    std::string script = std::string(tests::kPostedMessagesStub) +
                         "globalThis.self = { origin: " + nlohmann::json(origin).dump() + " };\n";
    for (const std::string& page_script : isolated_bridge_scripts(
             startup::render_page_bridge_script(kKey, platform::windows_traits()), own_page_origins(&location))) {
        script += page_script + "\n";
    }
    // Wrapping the body in an async function run at once lets it use await, which a plain script
    // does not allow at top level.
    script += "(async () => {\n" + body + "\n})();\n";
    const std::string output = tests::run_node_script(script);
    EXPECT_TRUE(nlohmann::json::accept(output)) << output;
    // With allow_exceptions false, output that is not JSON yields a discarded value instead of
    // throwing, so the EXPECT above reports the bad output and the test is not stopped by an
    // exception.
    return nlohmann::json::parse(output, nullptr, false);
}

TEST(OwnPageOrigins, AreTheFrontendsThenTheShellsOwn) {
    const auto frontend = platform::Url::parse("https://Velmo.Quorbell.test:443/app/");
    const context::FrontendLocation remote = context::RemoteAddress{std::get<platform::Url>(frontend)};
    EXPECT_EQ(own_page_origins(&remote),
              (std::vector<std::string>{"https://velmo.quorbell.test", "usher://localhost", "http://usher.localhost"}));
    const auto loopback = platform::Url::parse("http://127.0.0.1:47615/app/");
    const context::FrontendLocation with_port = context::RemoteAddress{std::get<platform::Url>(loopback)};
    EXPECT_EQ(own_page_origins(&with_port).front(), "http://127.0.0.1:47615");
    // A local folder frontend adds no origin of its own, so only the shell's two origins remain.
    const context::FrontendLocation folder = context::LocalFolder{};
    EXPECT_EQ(own_page_origins(&folder), (std::vector<std::string>{"usher://localhost", "http://usher.localhost"}));
    // A frontend whose origin is opaque would make every sandboxed document
    // ("null") one of the application's own pages.
    const auto opaque = platform::Url::parse("myscheme://host/app/");
    const context::FrontendLocation custom = context::RemoteAddress{std::get<platform::Url>(opaque)};
    EXPECT_EQ(own_page_origins(&custom), (std::vector<std::string>{"usher://localhost", "http://usher.localhost"}));
}

// One page origin and whether the bridge must treat it as one of the application's own; name
// becomes the test's suffix.
struct OriginCase {
    const char* name;
    std::string origin;
    bool own;
};

class BridgeByOrigin : public testing::TestWithParam<OriginCase> {};

// An own origin must post exactly one message that carries the key and leave the call pending. Any
// other origin must post nothing, be rejected with the not-own reason, and print nothing that
// contains the key. That includes the source of every function on the internals object, which
// would show a key written into the functions' text.
TEST_P(BridgeByOrigin, OnlyOwnOriginsGetTheKey) {
    if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
    const nlohmann::json seen = run_in_page(GetParam().origin, R"JS(
  const usher = window.__USHER_INTERNALS__;
  // The own page's call waits for a native answer that never comes here.
  const outcome = await Promise.race([
    usher.invoke('greet', {}).then(() => 'ok', (e) => String(e)),
    new Promise((resolve) => setTimeout(() => resolve('pending'), 10)),
  ]);
  const sources = Object.values(usher).filter((v) => typeof v === 'function').map((f) => f.toString());
  console.log(JSON.stringify({ posted, outcome, sources }));
)JS");
    // The whole printed report is searched as one text, so the key is caught whether it leaks
    // through a posted message, the outcome or a function's source.
    const std::string text = seen.dump();
    if (GetParam().own) {
        ASSERT_EQ(seen["posted"].size(), 1U);
        EXPECT_EQ(nlohmann::json::parse(seen["posted"][0].get<std::string>())["invokeKey"], kKey);
        EXPECT_EQ(seen["outcome"], "pending");
    } else {
        EXPECT_EQ(seen["posted"].size(), 0U);
        EXPECT_EQ(seen["outcome"], "Command greet " + std::string(kNotOwn));
        EXPECT_EQ(text.find(kKey), std::string::npos) << "a page of another origin can see the key";
    }
}

// Another port, another scheme, a subdomain, "null" and the empty origin are all expected to be
// refused. An origin passes only when scheme, host and port all match one of the own origins.
INSTANTIATE_TEST_SUITE_P(
    Origins, BridgeByOrigin,
    testing::Values(OriginCase{"Frontend", "https://velmo.quorbell.test", true},
                    OriginCase{"ShellScheme", "usher://localhost", true},
                    OriginCase{"ShellHttp", "http://usher.localhost", true},
                    OriginCase{"OtherPort", "https://velmo.quorbell.test:8443", false},
                    OriginCase{"OtherScheme", "http://velmo.quorbell.test", false},
                    OriginCase{"Subdomain", "https://a.velmo.quorbell.test", false},
                    OriginCase{"Opaque", "null", false},
                    OriginCase{"Other", "https://elsewhere.test", false},
                    OriginCase{"Empty", "", false}),
    [](const testing::TestParamInfo<OriginCase>& param_info) { return std::string(param_info.param.name); });

// What the native reader does with the text the page posts at the page's
// limits, and the page's answer just past them.
TEST(BridgeLimits, ThePageRejectsExactlyWhatTheNativeReaderRefuses) {
    if (!tests::node_available()) GTEST_SKIP() << "node is not installed";
    const nlohmann::json seen = run_in_page("https://velmo.quorbell.test", R"JS(
  const nested = (levels) => { let v = {}; for (let i = 1; i < levels; i += 1) v = { a: v }; return v; };
  const usher = window.__USHER_INTERNALS__;
  const cases = {
    deepest: nested(63), tooDeep: nested(64),
    largest: { t: 'x'.repeat(1048576 - 200) }, tooLarge: { t: 'x'.repeat(1048576) },
    wideLargest: { t: '\u00e9'.repeat(524000) }, wideTooLarge: { t: '\u00e9'.repeat(524300) },
    pair: { t: '\ud83d\ude00' }, lone: { t: '\ud800' }, loneLow: { ['\udfff']: 1 },
    nan: { n: NaN }, infinite: { n: Infinity }, boxedNan: { n: new Number(NaN) },
    date: { d: new Date(0) },
  };
  const outcomes = {};
  for (const [name, args] of Object.entries(cases)) {
    const before = posted.length;
    const failure = await Promise.race([
      usher.invoke('plugin:window|title', args).then(() => null, (e) => String(e)),
      new Promise((resolve) => setTimeout(() => resolve(null), 10)),
    ]);
    outcomes[name] = { failure, text: posted.length > before ? posted[posted.length - 1] : null };
  }
  console.log(JSON.stringify(outcomes));
)JS");
    // These five cases must be posted, and the native reader must parse them into a BridgeMessage,
    // so the page's limits are no stricter than the reader's at the edge. A valid surrogate pair
    // passes, and so does a Date, which JSON.stringify turns into a string.
    for (const char* name : {"deepest", "largest", "wideLargest", "pair", "date"}) {
        ASSERT_TRUE(seen[name]["text"].is_string()) << name << ": " << seen[name];
        const bridge::ParsedBridgeMessage parsed = bridge::parse_bridge_message(seen[name]["text"].get<std::string>());
        EXPECT_TRUE(std::holds_alternative<bridge::BridgeMessage>(parsed)) << name << " was refused by the native reader";
    }
    // Each refused case must fail with its exact message and post nothing. boxedNan shows that a
    // Number object holding NaN is caught like the bare value, and loneLow shows that a lone
    // surrogate used as a key is caught too.
    const std::map<std::string, std::string> rejected{
        {"tooDeep", "RangeError: invoke: the arguments are nested more than 63 levels deep"},
        {"lone", "TypeError: invoke: the arguments hold a text with a lone surrogate, which is not valid Unicode"},
        {"loneLow", "TypeError: invoke: the arguments hold a text with a lone surrogate, which is not valid Unicode"},
        {"nan", "RangeError: invoke: the arguments hold NaN, which JSON cannot carry"},
        {"infinite", "RangeError: invoke: the arguments hold Infinity, which JSON cannot carry"},
        {"boxedNan", "RangeError: invoke: the arguments hold NaN, which JSON cannot carry"},
    };
    for (const auto& [name, failure] : rejected) {
        EXPECT_EQ(seen[name]["failure"], failure) << name;
        EXPECT_TRUE(seen[name]["text"].is_null()) << name << " was posted";
    }
    // The size failures are matched only on the phrase that names the 1048576 limit; the rest of
    // their message is not fixed here.
    for (const char* name : {"tooLarge", "wideTooLarge"}) {
        EXPECT_TRUE(seen[name]["text"].is_null()) << name << " was posted";
        EXPECT_NE(seen[name]["failure"].get<std::string>().find("more than the 1048576 that the native side reads"),
                  std::string::npos)
            << seen[name];
    }
    // Past the limits the native reader refuses the same texts, unanswered.
    std::string deep = R"({"cmd":"x","callback":1,"error":2,"invokeKey":"k","payload":)";
    // 63 openings of {"a": plus the inner {} give a payload 64 objects deep, the depth the page
    // refuses as tooDeep. The 64 closing braces end those 63 and the outer envelope.
    for (int i = 1; i < 64; ++i) deep += R"({"a":)";
    deep += "{}";
    for (int i = 0; i < 64; ++i) deep += "}";
    EXPECT_TRUE(std::holds_alternative<bridge::MalformedBridgeMessage>(bridge::parse_bridge_message(deep)));
    // A lone high surrogate written as an escape in the payload is refused by the native reader as
    // malformed, matching the page's "lone" rejection.
    EXPECT_TRUE(std::holds_alternative<bridge::MalformedBridgeMessage>(bridge::parse_bridge_message(
        R"({"cmd":"x","callback":1,"error":2,"payload":{"t":"\ud800"}})")));
}

}  // namespace
}  // namespace velmo::shell
