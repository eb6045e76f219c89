/*
 * Table-driven tests for turning a request path into an asset key and for fetching that asset.
 * asset_request_path, percent_decode and utf8_lossy are each checked on plain input and output
 * pairs. resolve_asset_request is checked through a source that logs every key the provider asks
 * for, so each case fixes the order in which candidate keys are tried, the point where the search
 * stops, and which key's bytes come back.
 */
#include "shell/assets/asset_request.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shell/assets/percent_decode.h"

namespace velmo::shell {
namespace {

// One input and its expected output, shared by the three text tables below.
struct TextCase {
    std::string input;
    std::string expected;
};

// gtest calls PrintTo to label a parameter in failure output; only the input is printed, in
// quotes, so an empty input still shows as "".
void PrintTo(const TextCase& test_case, std::ostream* out) { *out << '"' << test_case.input << '"'; }

class RequestPathTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(RequestPathTable, GivesTheAssetPath) {
    EXPECT_EQ(asset_request_path(GetParam().input), GetParam().expected);
}

// Only one slash comes off each end, so "//" becomes empty while "/docs//" keeps one slash as
// "docs/". Empty input and "/" both map to index.html. Escapes are decoded, and an incomplete
// escape such as "100%" stays literal. A decoded byte that is invalid UTF-8, as in "/%FF.js",
// comes back as the same bytes as kFffd below.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestPathTable,
    ::testing::Values(TextCase{"", "index.html"}, TextCase{"/", "index.html"},
                      TextCase{"//", ""}, TextCase{"/index.html", "index.html"},
                      TextCase{"/docs/", "docs"}, TextCase{"/docs//", "docs/"},
                      TextCase{"//a", "/a"}, TextCase{"/a%20b.html", "a b.html"},
                      TextCase{"/a%2F", "a/"}, TextCase{"%2F", ""},
                      TextCase{"/%C3%A9t%C3%A9", "\xc3\xa9t\xc3\xa9"},
                      TextCase{"/%FF.js", "\xef\xbf\xbd.js"}, TextCase{"/100%", "100%"},
                      TextCase{"/%zz%4", "%zz%4"}));

class PercentDecodeTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(PercentDecodeTable, DecodesEscapes) {
    EXPECT_EQ(percent_decode(GetParam().input), GetParam().expected);
}

// Hex digits are accepted in either case. A "%" not followed by two hex digits stays literal and
// scanning goes on from the next character, so "%%41" gives "%A". Decoding is a single pass, so
// "%2541" yields "%41" and not "A". "%00" yields a real NUL byte, which is why that expectation is
// built with std::string(1, '\0').
INSTANTIATE_TEST_SUITE_P(Cases, PercentDecodeTable,
                         ::testing::Values(TextCase{"", ""}, TextCase{"plain", "plain"},
                                           TextCase{"%41%62", "Ab"}, TextCase{"%4a%4A", "JJ"},
                                           TextCase{"%", "%"}, TextCase{"%4", "%4"},
                                           TextCase{"%g1", "%g1"}, TextCase{"%%41", "%A"},
                                           TextCase{"%00", std::string(1, '\0')},
                                           TextCase{"%2541", "%41"}));

class Utf8LossyTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8LossyTable, ReplacesEachMaximalInvalidSubpart) {
    EXPECT_EQ(utf8_lossy(GetParam().input), GetParam().expected);
}

// The bytes that stand in for each invalid part in the expectations below.
constexpr const char* kFffd = "\xef\xbf\xbd";

// Strings such as "a\xff" "b" are split into two literals because a hex escape would otherwise
// swallow the following hex letter. The last case shows a lead byte cut short by another lead
// byte: one replacement, and the second sequence is kept whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8LossyTable,
    ::testing::Values(
        TextCase{"ascii", "ascii"}, TextCase{"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        TextCase{"a\xff" "b", std::string("a") + kFffd + "b"},
        TextCase{"\x80", kFffd},
        // A truncated sequence is one replacement, then the next byte stands alone.
        TextCase{"\xf0\x9f\x98" "a", std::string(kFffd) + "a"},
        TextCase{"\xe2\x82", kFffd},
        // Overlong forms, surrogates and values past U+10FFFF: each byte alone.
        TextCase{"\xc0\xaf", std::string(kFffd) + kFffd},
        TextCase{"\xe0\x80\xaf", std::string(kFffd) + kFffd + kFffd},
        TextCase{"\xed\xa0\x80", std::string(kFffd) + kFffd + kFffd},
        TextCase{"\xf4\x90\x80\x80", std::string(kFffd) + kFffd + kFffd + kFffd},
        TextCase{"\xc3\xc3\xa9", std::string(kFffd) + "\xc3\xa9"}));

// Answers from a fixed set of keys and records every key asked.
class RecordingSource final : public context::AssetSource {
public:
    // asked_ is a reference to the caller's vector, so that vector must outlive the source. In the
    // resolve test it is declared before the provider, and locals are destroyed in reverse order,
    // so the provider goes first.
    explicit RecordingSource(std::map<std::string, std::string> files, std::vector<std::string>& asked)
        : files_(std::move(files)), asked_(asked) {}

    void on_setup(context::SetupTarget&) override {}
    // The key is logged before the lookup, so misses show up in the record as well as hits. A hit
    // returns a byte copy of the stored string.
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const override {
        asked_.emplace_back(key);
        const auto found = files_.find(std::string(key));
        if (found == files_.end()) return std::nullopt;
        return std::vector<std::uint8_t>(found->second.begin(), found->second.end());
    }
    // Listing and content hashes are not needed by these tests and return empty.
    std::span<const context::AssetEntry> list_assets() const override { return {}; }
    context::ContentHashSequence content_policy_hashes(std::string_view) const override { return {}; }

private:
    std::map<std::string, std::string> files_;
    std::vector<std::string>& asked_;
};

struct ResolveCase {
    std::string name;
    std::vector<std::string> stored_keys;
    std::string request;
    std::vector<std::string> expected_asked;
    std::optional<std::string> expected_key;
};

void PrintTo(const ResolveCase& test_case, std::ostream* out) { *out << test_case.name; }

class ResolveTable : public ::testing::TestWithParam<ResolveCase> {};

// Each stored file holds "content of " plus its key, so the body check below also proves which
// key's bytes were returned.
TEST_P(ResolveTable, TriesTheKeysInOrderUntilOneIsPresent) {
    const ResolveCase& c = GetParam();
    std::map<std::string, std::string> files;
    for (const std::string& key : c.stored_keys) files[key] = "content of " + key;
    std::vector<std::string> asked;
    // The provider takes ownership of the source through the unique_ptr.
    const context::AssetProvider provider(std::make_unique<RecordingSource>(files, asked));

    const std::optional<ResolvedAsset> resolved = resolve_asset_request(provider, c.request);

    // The whole sequence is compared, so both extra lookups and reordered lookups fail the test.
    EXPECT_EQ(asked, c.expected_asked);
    // ASSERT stops the test here, so the dereference of expected_key below only runs when both
    // sides hold a value.
    ASSERT_EQ(resolved.has_value(), c.expected_key.has_value());
    if (resolved) {
        EXPECT_EQ(resolved->key, *c.expected_key);
        const std::string content = "content of " + *c.expected_key;
        EXPECT_EQ(resolved->bytes, std::vector<std::uint8_t>(content.begin(), content.end()));
    }
}

// Keys are tried in this order: the exact path, the path plus ".html", the path plus
// "/index.html", and then "/index.html"; the first hit stops the search. For example, "/docs/" is
// trimmed to "docs" and asks "/docs", then "/docs.html", then "/docs/index.html". The root goes
// straight to "/index.html". "%5C" decodes to a backslash, which acts as a separator, so
// "/a%5Cb.js" asks "/a/b.js". The lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveTable,
    ::testing::Values(
        ResolveCase{"RootIsTheIndex", {"/index.html"}, "/", {"/index.html"}, "/index.html"},
        ResolveCase{"ExactFile", {"/app.js"}, "/app.js", {"/app.js"}, "/app.js"},
        ResolveCase{"HtmlAdded", {"/about.html"}, "/about", {"/about", "/about.html"}, "/about.html"},
        ResolveCase{"FolderIndex", {"/docs/index.html"}, "/docs/",
                    {"/docs", "/docs.html", "/docs/index.html"}, "/docs/index.html"},
        ResolveCase{"FallsBackToTheIndex", {"/index.html"}, "/deep/link",
                    {"/deep/link", "/deep/link.html", "/deep/link/index.html", "/index.html"},
                    "/index.html"},
        ResolveCase{"NothingPresent", {}, "/x", {"/x", "/x.html", "/x/index.html", "/index.html"},
                    std::nullopt},
        ResolveCase{"DecodedBeforeLookup", {"/a b.html"}, "/a%20b", {"/a b", "/a b.html"}, "/a b.html"},
        // Only one "/" is removed at each end, so "//" leaves an empty path.
        ResolveCase{"DoubleSlash", {"/index.html"}, "//", {"/", "/.html", "/index.html"}, "/index.html"},
        ResolveCase{"BackslashesSeparate", {"/a/b.js"}, "/a%5Cb.js", {"/a/b.js"}, "/a/b.js"}),
    [](const auto& test_case) { return test_case.param.name; });

// With an empty table, every request fails, including the root and the empty path that would
// otherwise map to the index.
TEST(ResolveAssetRequest, EmptyTableAnswersNothing) {
    const context::AssetProvider provider = context::make_asset_provider(context::make_empty_asset_table());
    for (const char* request : {"/", "/index.html", "/app.js", ""}) {
        EXPECT_FALSE(resolve_asset_request(provider, request).has_value()) << request;
    }
}

}  // namespace
}  // namespace velmo::shell
