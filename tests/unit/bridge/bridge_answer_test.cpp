#include "shell/bridge/bridge_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::shell::bridge {
namespace {

// Sets only a command and the two ids, which is all the answer functions are given to choose an id
// from.
BridgeMessage call_with_ids(std::uint64_t callback, std::uint64_t error) {
    BridgeMessage message;
    message.command = "plugin:window|title";
    message.callback_id = callback;
    message.error_id = error;
    return message;
}

TEST(BridgeAnswer, SuccessSettlesTheCallbackId) {
    const auto answer = success_answer(call_with_ids(4, 5), nlohmann::json{{"a", 1}});
    EXPECT_EQ(answer.id, 4U);
    EXPECT_EQ(settle_script(answer), R"(window.__USHER_INTERNALS__.settle(4, {"a":1}))");
}

TEST(BridgeAnswer, FailureSettlesTheErrorIdWithTheMessageAsAString) {
    const auto answer = failure_answer(call_with_ids(4, 5), "Command plugin:window|title not allowed by ACL");
    EXPECT_EQ(answer.id, 5U);
    EXPECT_EQ(settle_script(answer),
              R"(window.__USHER_INTERNALS__.settle(5, "Command plugin:window|title not allowed by ACL"))");
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;
};

class SettleScriptEscapes : public testing::TestWithParam<EscapeCase> {};

// The error id is 9007199254740991, the largest integer a JavaScript number holds exactly, so the
// test checks that it is written out in full digits. Every byte of the script must then lie
// between 0x20 and 0x7e.
TEST_P(SettleScriptEscapes, WritesTheTextAsAnAsciiJsonString) {
    const auto script = settle_script(failure_answer(call_with_ids(1, 9007199254740991U), GetParam().text));
    EXPECT_EQ(script, "window.__USHER_INTERNALS__.settle(9007199254740991, " + GetParam().written + ")");
    for (const char c : script) {
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettleScriptEscapes,
    testing::Values(EscapeCase{"Plain", "Command greet not found", R"("Command greet not found")"},
                    EscapeCase{"Empty", "", R"("")"},
                    EscapeCase{"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")"},
                    EscapeCase{"Apostrophe", "it's", R"("it's")"},
                    EscapeCase{"Controls", "a\nb\tc\x01", R"("a\nb\tc\u0001")"},
                    EscapeCase{"ScriptClose", "</script><script>x()</script>",
                               R"("</script><script>x()</script>")"},
                    EscapeCase{"NonAscii", "caf\xc3\xa9", R"("caf\u00e9")"},
                    EscapeCase{"LineSeparators", "\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
                    EscapeCase{"OutsideTheBasicPlane", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
                    EscapeCase{"InvalidUtf8", "a\xff" "b", R"("a\ufffdb")"}),
    [](const testing::TestParamInfo<EscapeCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velmo::shell::bridge
