/*
 * Runs replace_all(text, placeholder, value) over a table of cases. The cases show that it scans
 * left to right without overlap and never searches the inserted value again. They also show that
 * an empty value deletes each match and that an empty placeholder leaves the text unchanged.
 */
#include "shell/script/replace_all.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmo::shell {
namespace {

struct ReplaceCase {
    std::string name;
    std::string text;
    std::string placeholder;
    std::string value;
    std::string expected;
};

void PrintTo(const ReplaceCase& test_case, std::ostream* out) { *out << test_case.name; }

class ReplaceAllTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTable, ReplacesEveryOccurrenceOnce) {
    const ReplaceCase& c = GetParam();
    // A single call must handle every occurrence; the expected strings show what one pass
    // produces.
    EXPECT_EQ(replace_all(c.text, c.placeholder, c.value), c.expected);
}

// Worked cases: in "aaa" with placeholder "aa", the match at 0 uses two characters and leaves one
// "a", giving "ba". In "__X__X__", the match at 0 becomes "__" and the rest "X__" is kept, giving
// "__X__", which is not searched again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTable,
    ::testing::Values(
        ReplaceCase{"EmptyText", "", "__X__", "v", ""},
        ReplaceCase{"NoOccurrence", "const a = 1;", "__X__", "v", "const a = 1;"},
        ReplaceCase{"One", "const a = __X__;", "__X__", "42", "const a = 42;"},
        ReplaceCase{"AtBothEnds", "__X__ and __X__", "__X__", "v", "v and v"},
        ReplaceCase{"Adjacent", "__X____X__", "__X__", "ab", "abab"},
        ReplaceCase{"LeftToRightWithoutOverlap", "aaa", "aa", "b", "ba"},
        ReplaceCase{"InsertedValueNotSearchedAgain", "[__X__]", "__X__", "__X____X__",
                    "[__X____X__]"},
        ReplaceCase{"ValueCompletesAPlaceholder", "__X__X__", "__X__", "__", "__X__"},
        ReplaceCase{"EmptyValueRemoves", "a__X__b", "__X__", "", "ab"},
        ReplaceCase{"EmptyPlaceholderMatchesNothing", "abc", "", "v", "abc"},
        ReplaceCase{"PartialPlaceholderLeftAlone", "__X_ __X__", "__X__", "v", "__X_ v"}),
    [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace velmo::shell
