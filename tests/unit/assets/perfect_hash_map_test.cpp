#include "context/assets/perfect_hash_map.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/assets/asset_table.h"
#include "context/assets/siphash.h"
#include "unit/assets/perfect_hash_generator.h"

namespace velmo::context {
namespace {

using Items = std::vector<std::pair<std::string, int>>;

Items numbered_keys(std::string_view stem, std::size_t first, std::size_t count, std::string_view suffix) {
    Items items;
    for (std::size_t i = first; i < first + count; ++i) {
        items.emplace_back(std::string(stem) + std::to_string(i) + std::string(suffix), static_cast<int>(i) * 10);
    }
    return items;
}

class GeneratedMap : public ::testing::TestWithParam<Items> {};

TEST_P(GeneratedMap, FindsEveryKeyWithItsValue) {
    const Items& items = GetParam();
    const test::GeneratedPerfectHashMap<int> generated(items, kEmptyTableHashKey);
    const PerfectHashMap<int> map = generated.view();
    for (const auto& [key, value] : items) {
        const int* found = map.find(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(*found, value) << key;
    }
}

TEST_P(GeneratedMap, KeysThatLandOnAnotherEntryAreAbsent) {
    const test::GeneratedPerfectHashMap<int> generated(GetParam(), kEmptyTableHashKey);
    const PerfectHashMap<int> map = generated.view();
    for (const std::string key : {"/missing", "/page0.htm", "/PAGE0.html", "", "/page0.html/"}) {
        const std::optional<std::size_t> position = map.position_of(key);
        ASSERT_TRUE(position.has_value());
        ASSERT_LT(*position, map.entries.size());
        EXPECT_NE(map.entries[*position].key, key);
        EXPECT_EQ(map.find(key), nullptr) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedMap,
                         ::testing::Values(numbered_keys("/page", 0, 1, ".html"), numbered_keys("/page", 0, 2, ".html"),
                                           numbered_keys("/page", 0, 7, ".html"),
                                           numbered_keys("/page", 0, 40, ".html"),
                                           // ten keys that no hash key lays out in buckets of five
                                           numbered_keys("/", 6680, 10, "")));

TEST(PerfectHashMap, ComparesWholeKeysByteForByte) {
    // A stored key that is a prefix of the asked one, or the other way round,
    // must not match even when both land on the same entry.
    const test::GeneratedPerfectHashMap<int> generated({{"/a", 1}}, kEmptyTableHashKey);
    const PerfectHashMap<int> map = generated.view();
    EXPECT_NE(map.find("/a"), nullptr);
    EXPECT_EQ(map.find("/ab"), nullptr);
    EXPECT_EQ(map.find("/"), nullptr);
    EXPECT_EQ(map.find(std::string_view("/a\0", 3)), nullptr);
}

TEST(PerfectHashMap, EmptyMapHasNoPositionAndNoValue) {
    const PerfectHashMap<int> map{.displacements = {}, .entries = {}, .hash_key = kEmptyTableHashKey};
    EXPECT_FALSE(map.position_of("/index.html").has_value());
    EXPECT_EQ(map.find("/index.html"), nullptr);
    EXPECT_EQ(map.find(""), nullptr);
}

TEST(PerfectHashMap, PositionFollowsTheDisplacementRule) {
    // With one pair (first = 0, second = s) every key lands on (s + f2) mod n;
    // with (first = 1, second = 0) on (f1 + f2) mod n. Checked against the
    // hash halves directly.
    const std::string key = "/index.html";
    const Hash128 hash = siphash13_128(0, kEmptyTableHashKey, key);
    const auto f1 = static_cast<std::uint32_t>(hash.h1);
    const auto f2 = static_cast<std::uint32_t>(hash.h2);
    const std::vector<Displacement> shift_only{{0, 5}};
    const std::vector<Displacement> multiply{{1, 0}};
    EXPECT_EQ(perfect_hash_position(shift_only, 7, kEmptyTableHashKey, key),
              static_cast<std::uint32_t>(5u + f2) % 7u);
    EXPECT_EQ(perfect_hash_position(multiply, 7, kEmptyTableHashKey, key),
              static_cast<std::uint32_t>(f1 + f2) % 7u);
    // The bucket is chosen by the high half of h1.
    const auto g = static_cast<std::uint32_t>(hash.h1 >> 32);
    std::vector<Displacement> three(3, Displacement{0, 0});
    three[g % 3] = {0, 1};
    EXPECT_EQ(perfect_hash_position(three, 1000, kEmptyTableHashKey, key),
              static_cast<std::uint32_t>(1u + f2) % 1000u);
}

}  // namespace
}  // namespace velmo::context
