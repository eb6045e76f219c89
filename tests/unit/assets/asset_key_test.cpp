/*
 * Checks asset_key against a table. Empty input or a lone separator gives "/". Backslashes become
 * slashes, runs of slashes collapse and a trailing slash is dropped. Dot segments stay. A
 * letter-colon prefix stays without a leading slash and gets a slash after it, while a digit
 * before a colon does not count as a prefix. A backslash share prefix keeps its backslashes.
 * Non-ASCII bytes and percent signs pass unchanged. Applying asset_key to its own output changes
 * nothing.
 */
#include "context/assets/asset_key.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmo::context {
namespace {

struct KeyCase {
    std::string path;
    std::string key;
};

// Prints the input path quoted, so a failing parameter reads as its path.
void PrintTo(const KeyCase& test_case, std::ostream* out) { *out << '"' << test_case.path << '"'; }

class AssetKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AssetKeyTable, WritesTheKeyForm) { EXPECT_EQ(asset_key(GetParam().path), GetParam().key); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetKeyTable,
    ::testing::Values(KeyCase{"", "/"}, KeyCase{"/", "/"}, KeyCase{"\\", "/"},
                      KeyCase{"index.html", "/index.html"}, KeyCase{"/index.html", "/index.html"},
                      KeyCase{"docs/", "/docs"}, KeyCase{"a/b/c.js", "/a/b/c.js"},
                      KeyCase{"a\\b\\c.js", "/a/b/c.js"}, KeyCase{"a\\b/c.js", "/a/b/c.js"},
                      KeyCase{"a//b", "/a/b"}, KeyCase{"//a", "/a"},
                      KeyCase{"./a", "/./a"}, KeyCase{"a/../b", "/a/../b"}, KeyCase{"..", "/.."},
                      KeyCase{"C:\\x\\y.html", "C:/x/y.html"}, KeyCase{"C:x", "C:/x"},
                      KeyCase{"C:", "C:"}, KeyCase{"\\\\server\\share\\f.js", "\\\\server\\share/f.js"},
                      KeyCase{"//server/share", "//server/share"}, KeyCase{"//server/", "/server"},
                      KeyCase{"1:x", "/1:x"}, KeyCase{"caf\xc3\xa9/\xc3\xbc", "/caf\xc3\xa9/\xc3\xbc"},
                      KeyCase{"a b/%20", "/a b/%20"}));

TEST(AssetKey, IsStableUnderItself) {
    for (const char* path : {"index.html", "a\\b//c/", "C:\\x", "\\\\s\\sh\\f", "./x/../y"}) {
        const std::string once = asset_key(path);
        EXPECT_EQ(asset_key(once), once) << path;
    }
}

}  // namespace
}  // namespace velmo::context
