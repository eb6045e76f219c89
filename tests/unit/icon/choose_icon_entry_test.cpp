/*
 * Checks choose_icon_entry, which picks the index of an entry in an icon group for a requested
 * width and height. It takes an exact match, else the nearest larger entry, else the largest, with
 * a side stored as 0 counting as 256. An empty group gives no index, and the order of the group
 * does not change the choice.
 */
#include "platform/icon/choose_icon_entry.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace velmo::platform {
namespace {

IconGroupEntry square(std::uint8_t side) {
    return IconGroupEntry{.width = side, .height = side, .planes = 1, .bits_per_pixel = 32};
}

// The program's own group: 16, 24, 32, 48, 64 and 256 (stored as 0).
const std::vector<IconGroupEntry> kGroup = {square(16), square(24), square(32),
                                            square(48), square(64), square(0)};

struct ChoiceRow {
    std::uint32_t width;
    std::uint32_t height;
    std::size_t chosen;
};

// Names a row as width x height in failure messages.
void PrintTo(const ChoiceRow& row, std::ostream* os) { *os << row.width << "x" << row.height; }

class ChooseIconEntry : public testing::TestWithParam<ChoiceRow> {};

TEST_P(ChooseIconEntry, TakesExactElseNearestLargerElseLargest) {
    EXPECT_EQ(choose_icon_entry(kGroup, GetParam().width, GetParam().height), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ChooseIconEntry,
    testing::Values(ChoiceRow{16, 16, 0}, ChoiceRow{32, 32, 2}, ChoiceRow{256, 256, 5},
                    ChoiceRow{1, 1, 0}, ChoiceRow{17, 17, 1}, ChoiceRow{40, 40, 3},
                    ChoiceRow{65, 65, 5}, ChoiceRow{257, 257, 5}, ChoiceRow{1000, 8, 5},
                    ChoiceRow{20, 50, 4}, ChoiceRow{32, 16, 2}));

TEST(ChooseIconEntryEdges, NothingInAnEmptyGroup) {
    EXPECT_EQ(choose_icon_entry({}, 32, 32), std::nullopt);
}

TEST(ChooseIconEntryEdges, OrderOfTheGroupDoesNotMatter) {
    // Indices follow this order: 40 picks 48 at 1, 300 picks the 256 stored as 0 at 0, and 10
    // picks 16 at 2.
    const std::vector<IconGroupEntry> shuffled = {square(0), square(48), square(16), square(64)};
    EXPECT_EQ(choose_icon_entry(shuffled, 40, 40), 1u);
    EXPECT_EQ(choose_icon_entry(shuffled, 300, 300), 0u);
    EXPECT_EQ(choose_icon_entry(shuffled, 10, 10), 2u);
}

}  // namespace
}  // namespace velmo::platform
