/*
 * Checks split_command_line, which splits a command line by the backslash and double-quote rules.
 * The program name follows simpler rules: backslashes stay and quotes only switch quoting on and
 * off. An empty line gives the module file name, or one empty argument when there is none.
 * platform::quote_command_line writes arguments in a form the splitter reads back. Fixed tables
 * pin both directions, and a seeded random test checks that quoting and then splitting returns any
 * argument list unchanged.
 */
#include "shell/app/command_line_split.h"

#include <gtest/gtest.h>

#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace velmo::shell {
namespace {

using Arguments = std::vector<std::string>;

// Q stands for a double quote and B for a backslash, as in the rules' own
// examples.
std::string decode(std::string text) {
    // Rewrites the placeholder letters in place; as a result, table texts cannot contain a literal
    // Q or B.
    for (char& c : text) {
        if (c == 'Q') c = '"';
        if (c == 'B') c = '\\';
    }
    return text;
}

struct SplitCase {
    const char* name;
    std::string command_line;
    Arguments expected;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheArguments) {
    const SplitCase& c = GetParam();
    // The module file name is passed every time, but the cases show that it is used only when the
    // line is empty.
    EXPECT_EQ(split_command_line(decode(c.command_line), std::string("/opt/velmo/velmo")),
              c.expected);
}

// Trace: in "p aBBBQb", three backslashes before a quote give one backslash, and the odd one
// escapes the quote, so the result is a\"b. In "p aBBQb cQ", two backslashes give one, the quote
// then opens quoting, so the blank joins "b c" and the result is a\b c. Inside quotes, a doubled
// quote yields one quote character.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitCommandLine,
    testing::Values(
        SplitCase{"QuotedSpaceJoins", "p aQb cQd e", {"p", "ab cd", "e"}},
        SplitCase{"EmptyQuotedArgument", "p QQ x", {"p", "", "x"}},
        SplitCase{"OddBackslashesEscapeQuote", "p aBBBQb", {"p", decode("aBQb")}},
        SplitCase{"BackslashesWithoutQuoteStay", "p aBBb", {"p", decode("aBBb")}},
        SplitCase{"DoubledQuoteInsideQuotes", "p QaQQbQ", {"p", decode("aQb")}},
        SplitCase{"TrailingBlanksAddNothing", "p a  \t ", {"p", "a"}},
        SplitCase{"EvenBackslashesThenQuoteOpens", "p aBBQb cQ", {"p", decode("aB") + "b c"}},
        SplitCase{"QuoteAtEndInsideQuotesEndsSplitting", "p Q", {"p", ""}},
        SplitCase{"UnclosedQuoteKeepsEmptyArgument", "p x Q", {"p", "x", ""}},
        SplitCase{"TabsSeparate", "p\ta\tb", {"p", "a", "b"}},
        SplitCase{"QuotedProgramPath", "QC:BProgram FilesBvelmo.exeQ",
                  {decode("C:BProgram FilesBvelmo.exe")}},
        SplitCase{"ProgramNameKeepsBackslashesAndDropsQuotes", "aBQbQc x",
                  {decode("aBbc"), "x"}},
        SplitCase{"EmptyQuotedProgramName", "QQ x", {"", "x"}},
        SplitCase{"BlanksAfterProgramNameSkipped", "p   x", {"p", "x"}},
        SplitCase{"NonAsciiUnchanged", "p \xC3\xA9t\xC3\xA9", {"p", "\xC3\xA9t\xC3\xA9"}}),
    [](const testing::TestParamInfo<SplitCase>& param_info) { return std::string(param_info.param.name); });

TEST(SplitCommandLineEmpty, GivesTheModuleFileName) {
    EXPECT_EQ(split_command_line("", std::string("/opt/velmo/velmo")), Arguments{"/opt/velmo/velmo"});
}

TEST(SplitCommandLineEmpty, GivesOneEmptyArgumentWithoutModuleFileName) {
    // With no module file name, an empty line still gives one argument, the empty program name.
    EXPECT_EQ(split_command_line("", std::nullopt), Arguments{""});
}

struct QuoteCase {
    const char* name;
    Arguments arguments;
    std::string expected;
};

void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }

class QuoteCommandLine : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteCommandLine, WritesTheText) {
    EXPECT_EQ(platform::quote_command_line(GetParam().arguments), decode(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, QuoteCommandLine,
    testing::Values(QuoteCase{"PlainArgumentsBare", {"p", "a", "b"}, "p a b"},
                    QuoteCase{"ProgramWithSpaceQuoted", {"a b"}, "Qa bQ"},
                    QuoteCase{"EmptyArgumentQuoted", {"p", ""}, "p QQ"},
                    QuoteCase{"QuoteEscaped", {"p", decode("aQb")}, "p QaBQbQ"},
                    QuoteCase{"BackslashesBeforeQuoteDoubled", {"p", decode("aBQ")}, "p QaBBBQQ"},
                    QuoteCase{"BackslashesBeforeClosingQuoteDoubled", {"p", decode("a bB")},
                              "p Qa bBBQ"},
                    QuoteCase{"LoneBackslashesBare", {"p", decode("aBBb")}, "p aBBb"},
                    QuoteCase{"QuoteInProgramNameLeftOut", {decode("aQb")}, "ab"},
                    QuoteCase{"NoArguments", {}, ""}),
    [](const testing::TestParamInfo<QuoteCase>& param_info) { return std::string(param_info.param.name); });

TEST(QuoteThenSplit, GivesArbitraryArgumentListsBack) {
    // A fixed seed makes the 2000 rounds the same on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    // The alphabet mixes plain letters with blank, tab, double quote, backslash, apostrophe,
    // newline and a two-byte UTF-8 letter.
    const std::string alphabet = std::string("ab \t\"\\'x\n", 9) + "\xC3\xA9";
    std::uniform_int_distribution<std::size_t> count_of(1, 6);
    std::uniform_int_distribution<std::size_t> length_of(0, 8);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int round = 0; round < 2000; ++round) {
        // At least one argument, because the program name is always present.
        Arguments arguments(count_of(random));
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::size_t length = length_of(random);
            for (std::size_t k = 0; k < length; ++k) {
                const char c = alphabet[letter(random)];
                // The program's name cannot carry a double quote.
                if (i == 0 && c == '"') continue;
                arguments[i] += c;
            }
        }
        const std::string text = platform::quote_command_line(arguments);
        // No module file name is given, so the result depends only on the quoted text.
        ASSERT_EQ(split_command_line(text, std::nullopt), arguments) << "command line: " << text;
    }
}

}  // namespace
}  // namespace velmo::shell
