/*
 * script_form turns a string into a JSON.parse('...') expression. The text is first escaped as a
 * JSON string literal, and that literal is then placed inside a single-quoted script string, where
 * each backslash is doubled again and each apostrophe is escaped. The table pins exact outputs for
 * controls, quotes, slash, DEL and non-ASCII bytes. Two further tests invert the wrapping and
 * parse the JSON to recover every byte, and check that no bare apostrophe can end the literal
 * early.
 */
#include "shell/script/script_form.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace velmo::shell {
namespace {

struct ScriptFormCase {
    std::string name;
    std::string text;
    std::string expected;
};

void PrintTo(const ScriptFormCase& test_case, std::ostream* out) { *out << test_case.name; }

class ScriptFormTable : public ::testing::TestWithParam<ScriptFormCase> {};

TEST_P(ScriptFormTable, WritesTheExpectedExpression) {
    EXPECT_EQ(script_form(GetParam().text), GetParam().expected);
}

// Trace for "a\b": JSON escaping gives a\\b, and the script literal doubles each of those
// backslashes, giving four. An apostrophe is left alone by JSON but becomes \' in the literal.
// Slash, DEL and UTF-8 bytes pass through both steps unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFormTable,
    ::testing::Values(
        ScriptFormCase{"Empty", "", R"(JSON.parse('""'))"},
        ScriptFormCase{"PlainWord", "windows", R"(JSON.parse('"windows"'))"},
        ScriptFormCase{"Apostrophe", "it's", R"(JSON.parse('"it\'s"'))"},
        ScriptFormCase{"Backslash", "a\\b", R"(JSON.parse('"a\\\\b"'))"},
        ScriptFormCase{"Quote", "say \"hi\"", R"(JSON.parse('"say \\"hi\\""'))"},
        ScriptFormCase{"NamedControls", "\b\t\n\f\r", R"(JSON.parse('"\\b\\t\\n\\f\\r"'))"},
        ScriptFormCase{"OtherControls", std::string("\x00\x01\x0b\x1f", 4),
                       R"(JSON.parse('"\\u0000\\u0001\\u000b\\u001f"'))"},
        ScriptFormCase{"SlashAndDeleteUnchanged", "a/b\x7f", "JSON.parse('\"a/b\x7f\"')"},
        ScriptFormCase{"NonAsciiUnchanged", "caf\xc3\xa9 \xe2\x82\xac",
                       "JSON.parse('\"caf\xc3\xa9 \xe2\x82\xac\"')"},
        ScriptFormCase{"ChannelCommand", "plugin:__USHER_CHANNEL__|fetch",
                       R"(JSON.parse('"plugin:__USHER_CHANNEL__|fetch"'))"}),
    [](const auto& test_case) { return test_case.param.name; });

// Undoes the single-quoted script literal: only \\ and \' occur in it.
std::string unquote_script_literal(std::string_view literal) {
    // A backslash is dropped and the character after it is copied as it is. A backslash in the
    // last position has nothing after it and is kept.
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
        out += literal[i];
    }
    return out;
}

// Every byte value survives the way back: unwrap, then parse the JSON.
TEST(ScriptForm, EveryByteComesBackThroughJsonParse) {
    std::string all_ascii;
    for (int code = 0; code < 128; ++code) all_ascii += static_cast<char>(code);
    // Adds a two-byte and a four-byte UTF-8 sequence after all 128 ASCII codes, then the three
    // characters that need escaping: apostrophe, backslash and double quote.
    const std::string text = all_ascii + "\xc3\xa9\xf0\x9f\x98\x80'\\\"";

    const std::string script = script_form(text);
    const std::string_view open = "JSON.parse('";
    const std::string_view close = "')";
    // Both checks must pass before the substring below, which subtracts the lengths of these two
    // fixed ends.
    ASSERT_TRUE(script.starts_with(open));
    ASSERT_TRUE(script.ends_with(close));
    const std::string json = unquote_script_literal(
        std::string_view(script).substr(open.size(), script.size() - open.size() - close.size()));
    // Matching the original text proves that both escaping layers are undone exactly, byte for
    // byte.
    EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), text);
}

TEST(ScriptForm, LeavesNoBareApostropheInsideTheLiteral) {
    const std::string script = script_form("'\\'");
    // 12 is the length of "JSON.parse('" and 14 adds the 2 characters of "')", leaving only the
    // literal's inside.
    const std::string_view inner =
        std::string_view(script).substr(12, script.size() - 14);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // An escaped character is skipped, so \' counts as safe and only an unescaped apostrophe
        // fails.
        if (inner[i] == '\\') {
            ++i;
            continue;
        }
        EXPECT_NE(inner[i], '\'') << "bare apostrophe at " << i;
    }
}

}  // namespace
}  // namespace velmo::shell
