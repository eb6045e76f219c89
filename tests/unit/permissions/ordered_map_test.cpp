/*
 * Checks BytewiseLess and TextOrderedMap. The comparison orders texts by unsigned byte values,
 * byte by byte, and puts a proper prefix before the longer text. The map keeps its keys in that
 * order whatever order they were inserted in. insert returns the value it replaced, or nothing for
 * a new key, and find returns a pointer that is null for an absent key.
 */
#include "context/permissions/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmo::context {
namespace {

struct ByteOrderCase {
    std::string_view left;
    std::string_view right;
    bool left_first;
};

TEST(BytewiseLess, OrdersTextsByUnsignedBytesThenLength) {
    using namespace std::string_view_literals;
    // "\xc3\xa9" against "e" compares 0xc3 with 0x65; read as unsigned, 0xc3 is larger, so the
    // left text does not come first, whereas a signed char would make it negative and sort it
    // first. In "a\0b" against "a\x01", the 0x00 below 0x01 decides before length, and the sv
    // literals keep the zero byte that a plain C string would cut off.
    const ByteOrderCase cases[] = {
        {"", "a", true},
        {"a", "", false},
        {"", "", false},
        {"core", "core:app", true},
        {"allow-", "deny-", true},
        {"allow-set-icon", "allow-set-icon-as-template", true},
        {"allow-set-title", "allow-set-tooltip", true},
        // Hyphen and underscore sort before every lowercase letter.
        {"set-as-window-menu", "set-as-windows-menu", true},
        {"set_as_window_menu", "set_as_windows_menu", true},
        // Bytes from 0x80 up sort after every ASCII byte, as unsigned values.
        {"z", "\x80"sv, true},
        {"\x7f"sv, "\xff"sv, true},
        {"\xc3\xa9"sv, "e"sv, false},
        {"a\0b"sv, "a\x01"sv, true},
        {"same", "same", false},
    };
    const BytewiseLess less;
    for (const auto& [left, right, left_first] : cases) {
        EXPECT_EQ(less(left, right), left_first) << '"' << left << "\" vs \"" << right << '"';
    }
}

// Copies the keys in iteration order, so the tests below compare the order the map stores.
std::vector<std::string> keys_of(const TextOrderedMap<int>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

TEST(OrderedMap, KeepsKeysSortedWhateverTheInsertionOrder) {
    TextOrderedMap<int> map;
    // "z" is 0x7a, below the leading 0xe2 of the three-byte key, so that key lands last even
    // though it was inserted third.
    for (const char* key : {"deny-b", "allow-b", "\xe2\x82\xac", "allow-a", "deny-a", "z"}) {
        EXPECT_FALSE(map.insert(key, 0).has_value());
    }
    EXPECT_EQ(keys_of(map),
              (std::vector<std::string>{"allow-a", "allow-b", "deny-a", "deny-b", "z", "\xe2\x82\xac"}));
}

TEST(OrderedMap, InsertUnderPresentKeyReplacesAndHandsBackTheOldValue) {
    TextOrderedMap<std::string> map;
    EXPECT_FALSE(map.insert("b", "first").has_value());
    EXPECT_FALSE(map.insert("c", "other").has_value());
    // Once under the last key (the in-order path), once under an inner one.
    EXPECT_EQ(map.insert("c", "newer"), std::optional<std::string>{"other"});
    EXPECT_EQ(map.insert("b", "second"), std::optional<std::string>{"first"});
    // Replacing a value keeps the size at two, so no duplicate entry is added under either key.
    ASSERT_EQ(map.size(), 2U);
    EXPECT_EQ(*map.find("b"), "second");
    EXPECT_EQ(*map.find(std::string_view{"c"}), "newer");
    EXPECT_EQ(map.find("a"), nullptr);
    EXPECT_FALSE(map.contains("a"));
}

}  // namespace
}  // namespace velmo::context
