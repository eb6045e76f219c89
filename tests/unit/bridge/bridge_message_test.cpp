/*
 * Checks parse_bridge_message, which turns page text into either a BridgeMessage or a
 * MalformedBridgeMessage carrying a reason. The accepted cases cover every field, an absent
 * invokeKey, the largest call id, a message of exactly kMaxBridgeMessageBytes, and nesting at the
 * depth limit. The refused table matches each reason as a substring and covers bad JSON,
 * non-object roots, duplicate keys at any depth, unknown or missing fields, wrong types,
 * out-of-range ids, and size and depth overruns.
 */
#include "shell/bridge/bridge_message.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::shell::bridge {
namespace {

// Returns the parsed message. On a refusal it records a non-fatal failure with the reason and
// returns an empty message, so the calling test goes on and fails on its own checks.
BridgeMessage accepted(std::string_view text) {
    auto parsed = parse_bridge_message(text);
    if (const auto* refused = std::get_if<MalformedBridgeMessage>(&parsed)) {
        ADD_FAILURE() << "refused: " << refused->reason;
        return {};
    }
    return std::get<BridgeMessage>(std::move(parsed));
}

TEST(BridgeMessage, ReadsEveryField) {
    const auto message = accepted(
        R"({"cmd":"plugin:window|title","callback":17,"error":18,"payload":{"a":[1,{"b":null}]},"invokeKey":"k0-key"})");
    EXPECT_EQ(message.command, "plugin:window|title");
    EXPECT_EQ(message.callback_id, 17U);
    EXPECT_EQ(message.error_id, 18U);
    EXPECT_EQ(message.payload, nlohmann::json::parse(R"({"a":[1,{"b":null}]})"));
    EXPECT_EQ(message.invoke_key, "k0-key");
}

TEST(BridgeMessage, AKeylessMessageIsReadWithTheKeyAbsent) {
    const auto message = accepted(R"({"cmd":"x","callback":0,"error":1,"payload":{}})");
    EXPECT_FALSE(message.invoke_key.has_value());
}

// 9007199254740991 equals kMaxCallId. An empty invokeKey string is still accepted by the parser.
TEST(BridgeMessage, TheLargestCallIdIsAccepted) {
    const auto message = accepted(
        R"({"cmd":"x","callback":9007199254740991,"error":0,"payload":{},"invokeKey":""})");
    EXPECT_EQ(message.callback_id, kMaxCallId);
    EXPECT_EQ(message.error_id, 0U);
}

// Grows the text to size bytes by inserting spaces before its final character, the closing brace;
// whitespace leaves the JSON meaning unchanged. size must not be below the text's length.
std::string padded_to(std::string text, std::size_t size) {
    text.insert(text.size() - 1, size - text.size(), ' ');
    return text;
}

TEST(BridgeMessage, AMessageOfExactlyTheLimitIsRead) {
    const auto text = padded_to(R"({"cmd":"x","callback":1,"error":2,"payload":{}})", kMaxBridgeMessageBytes);
    ASSERT_EQ(text.size(), kMaxBridgeMessageBytes);
    EXPECT_EQ(accepted(text).command, "x");
}

// Nests levels empty arrays under the payload's deep field. Counting the message as depth 0 and
// the payload as 1, the innermost array sits at depth levels+1.
std::string nested_payload(int levels) {
    std::string payload;
    for (int i = 0; i < levels; ++i) payload += "[";
    for (int i = 0; i < levels; ++i) payload += "]";
    return R"({"cmd":"x","callback":1,"error":2,"payload":{"deep":)" + payload + "}}";
}

TEST(BridgeMessage, NestingUpToTheLimitIsRead) {
    // The message object is depth 0 and the payload depth 1.
    EXPECT_EQ(accepted(nested_payload(kMaxBridgeMessageDepth - 2)).command, "x");
}

struct MalformedCase {
    const char* name;
    std::string text;
    const char* reason;
};

class MalformedMessage : public testing::TestWithParam<MalformedCase> {};

// Only requires the reason to contain the row's phrase, so a reason may carry further detail such
// as the field name.
TEST_P(MalformedMessage, IsRefusedWithItsReason) {
    const auto parsed = parse_bridge_message(GetParam().text);
    const auto* refused = std::get_if<MalformedBridgeMessage>(&parsed);
    ASSERT_NE(refused, nullptr) << "accepted";
    EXPECT_NE(refused->reason.find(GetParam().reason), std::string::npos) << refused->reason;
}

// A valid message with every field; the TrailingText, Comment and OneByteTooLong rows are built
// from it.
const std::string kValid = R"({"cmd":"x","callback":1,"error":2,"payload":{},"invokeKey":"k"})";

// Invalid UTF-8 counts as not JSON. Duplicate keys are refused inside the payload and inside
// arrays too. Ids must be non-negative integers no larger than 9007199254740991, so -1, 1.5, a
// string and 9007199254740992 are refused. invokeKey may be absent but not null. FarTooDeep's
// 500000 unclosed brackets get the depth reason rather than not JSON, so depth is caught before
// the text runs out.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedMessage,
    testing::Values(
        MalformedCase{"Empty", "", "not JSON"},
        MalformedCase{"Unfinished", "{", "not JSON"},
        MalformedCase{"TrailingText", kValid + " x", "not JSON"},
        MalformedCase{"Comment", "/* c */" + kValid, "not JSON"},
        MalformedCase{"InvalidUtf8", "{\"cmd\":\"\xff\",\"callback\":1,\"error\":2,\"payload\":{}}", "not JSON"},
        MalformedCase{"Array", "[1,2]", "not a JSON object"},
        MalformedCase{"Text", R"("text")", "not a JSON object"},
        MalformedCase{"Null", "null", "not a JSON object"},
        MalformedCase{"DuplicateField", R"({"cmd":"a","cmd":"b","callback":1,"error":2,"payload":{}})", "twice"},
        MalformedCase{"DuplicateInPayload", R"({"cmd":"a","callback":1,"error":2,"payload":{"p":1,"p":2}})",
                      "twice"},
        MalformedCase{"DuplicateInNestedArray",
                      R"({"cmd":"a","callback":1,"error":2,"payload":{"l":[{"q":1,"q":1}]}})", "twice"},
        MalformedCase{"UnknownField", R"({"cmd":"x","callback":1,"error":2,"payload":{},"extra":0})",
                      "unknown field"},
        MalformedCase{"NoCommand", R"({"callback":1,"error":2,"payload":{}})", "no \"cmd\""},
        MalformedCase{"NoCallback", R"({"cmd":"x","error":2,"payload":{}})", "no \"callback\""},
        MalformedCase{"NoError", R"({"cmd":"x","callback":1,"payload":{}})", "no \"error\""},
        MalformedCase{"NoPayload", R"({"cmd":"x","callback":1,"error":2})", "no \"payload\""},
        MalformedCase{"CommandNotText", R"({"cmd":5,"callback":1,"error":2,"payload":{}})", "\"cmd\""},
        MalformedCase{"NegativeId", R"({"cmd":"x","callback":-1,"error":2,"payload":{}})", "call id"},
        MalformedCase{"FractionalId", R"({"cmd":"x","callback":1.5,"error":2,"payload":{}})", "call id"},
        MalformedCase{"IdAsText", R"({"cmd":"x","callback":"1","error":2,"payload":{}})", "call id"},
        MalformedCase{"IdBeyondSafeIntegers",
                      R"({"cmd":"x","callback":1,"error":9007199254740992,"payload":{}})", "call id"},
        MalformedCase{"PayloadArray", R"({"cmd":"x","callback":1,"error":2,"payload":[]})", "\"payload\""},
        MalformedCase{"PayloadNull", R"({"cmd":"x","callback":1,"error":2,"payload":null})", "\"payload\""},
        MalformedCase{"KeyNull", R"({"cmd":"x","callback":1,"error":2,"payload":{},"invokeKey":null})",
                      "\"invokeKey\""},
        MalformedCase{"KeyNumber", R"({"cmd":"x","callback":1,"error":2,"payload":{},"invokeKey":7})",
                      "\"invokeKey\""},
        MalformedCase{"OneByteTooLong", padded_to(kValid, kMaxBridgeMessageBytes + 1), "longer than"},
        MalformedCase{"TooDeep", nested_payload(kMaxBridgeMessageDepth - 1), "nested too deeply"},
        MalformedCase{"FarTooDeep", std::string(500000, '['), "nested too deeply"}),
    [](const testing::TestParamInfo<MalformedCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velmo::shell::bridge
