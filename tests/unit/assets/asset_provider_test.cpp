/*
 * Tests the asset provider built from an AssetTable. Two perfect-hash maps hold brotli-compressed
 * files and per-page content hashes, and a list holds hashes for every page. The empty table and a
 * default provider serve nothing. A fixture builds filled maps with a test generator. It checks
 * that get_asset decodes by exact key and treats an undecodable stream as absent. It checks that
 * listing returns the stored entries in stored order over the same bytes. It checks that a page's
 * policy hashes are the global ones followed by its own.
 */
#include "context/assets/asset_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/assets/brotli_fixture.h"
#include "unit/assets/perfect_hash_generator.h"

namespace velmo::context {
namespace {

using test::brotli_compress;
using test::bytes_of;

// Copies the sequence through its iterators so it compares as a vector.
std::vector<ContentHash> collect(const ContentHashSequence& sequence) {
    return {sequence.begin(), sequence.end()};
}

// Both maps carry the same fixed hash key even with no entries.
TEST(EmptyAssetTable, CarriesTheFixedHashKeyOnBothMaps) {
    const AssetTable table = make_empty_asset_table();
    EXPECT_EQ(table.files.hash_key, 0xe207de9eb6020399ULL);
    EXPECT_EQ(table.page_hashes.hash_key, 0xe207de9eb6020399ULL);
    EXPECT_TRUE(table.files.displacements.empty());
    EXPECT_TRUE(table.files.entries.empty());
    EXPECT_TRUE(table.page_hashes.displacements.empty());
    EXPECT_TRUE(table.page_hashes.entries.empty());
    EXPECT_TRUE(table.global_hashes.empty());
}

// Keys are looked up as given, without normalising, and on_setup leaves the empty provider serving
// nothing.
TEST(EmptyAssetTable, ProvidesNothing) {
    AssetProvider provider = make_asset_provider(make_empty_asset_table());
    for (const char* key : {"/index.html", "/", "", "/app.js", "index.html"}) {
        EXPECT_FALSE(provider.get_asset(key).has_value()) << key;
        EXPECT_TRUE(provider.content_policy_hashes(key).empty()) << key;
    }
    EXPECT_EQ(provider.list_assets().size(), 0u);
    SetupTarget application;
    provider.on_setup(application);
    EXPECT_FALSE(provider.get_asset("/index.html").has_value());
}

// A default-constructed provider behaves like one over the empty table.
TEST(EmptyAssetTable, IsWhatADefaultProviderServes) {
    const AssetProvider provider;
    EXPECT_FALSE(provider.get_asset("/index.html").has_value());
    EXPECT_EQ(provider.list_assets().size(), 0u);
    EXPECT_TRUE(provider.content_policy_hashes("/index.html").empty());
}

// A table over generated maps, with the fixed data kept alive by the fixture.
class FilledAssetTable : public ::testing::Test {
protected:
    const std::string index_text = "<!doctype html><title>index</title>";
    // 20000 semicolons plus a 14-character tail check decoding on a larger file than the index
    // page.
    const std::string script_text = std::string(20000, ';') + "console.log(1)";
    const std::vector<std::uint8_t> index_stream = brotli_compress(index_text);
    const std::vector<std::uint8_t> script_stream = brotli_compress(script_text);
    // Raw bytes, never compressed, so decoding fails and get_asset must return no value.
    const std::vector<std::uint8_t> broken_stream = bytes_of("not a brotli stream");
    const std::vector<ContentHash> global{{ContentHashKind::Script, "'sha256-global-script'"},
                                          {ContentHashKind::Style, "'sha256-global-style'"}};
    const std::vector<ContentHash> index_page{{ContentHashKind::Style, "'sha256-index-style'"},
                                              {ContentHashKind::Script, "'sha256-index-script'"}};
    // The generators own the map data; the table only holds views, so they must outlive the
    // provider, which the member order ensures.
    const test::GeneratedPerfectHashMap<StoredBytes> files{
        {{"/index.html", index_stream}, {"/app.js", script_stream}, {"/broken.css", broken_stream}},
        kEmptyTableHashKey};
    const test::GeneratedPerfectHashMap<std::span<const ContentHash>> pages{
        {{"/index.html", index_page}}, kEmptyTableHashKey};
    // Declared after the maps, so their views exist when the provider is built.
    AssetProvider provider = make_asset_provider(
        AssetTable{.files = files.view(), .global_hashes = global, .page_hashes = pages.view()});
};

TEST_F(FilledAssetTable, DecodesStoredFiles) {
    EXPECT_EQ(provider.get_asset("/index.html"), bytes_of(index_text));
    EXPECT_EQ(provider.get_asset("/app.js"), bytes_of(script_text));
}

TEST_F(FilledAssetTable, MissingKeysAndUndecodableFilesAreAbsent) {
    // Lookups are exact: no leading slash, a shorter name and an unknown key all miss.
    EXPECT_FALSE(provider.get_asset("index.html").has_value());
    EXPECT_FALSE(provider.get_asset("/index.htm").has_value());
    EXPECT_FALSE(provider.get_asset("/nothing").has_value());
    // A stored entry whose stream does not decode reads as absent, like a missing key.
    EXPECT_FALSE(provider.get_asset("/broken.css").has_value());
}

TEST_F(FilledAssetTable, ListsEveryFileAsStoredInStoredOrder) {
    const std::span<const AssetEntry> listed = provider.list_assets();
    ASSERT_EQ(listed.size(), 3u);
    const std::span<const AssetEntry> stored = files.view().entries;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].key, stored[i].key);
        // Same data pointer shows the listing points into the stored bytes rather than into
        // copies.
        EXPECT_EQ(listed[i].value.data(), stored[i].value.data());
        EXPECT_EQ(listed[i].value.size(), stored[i].value.size());
    }
}

// The two global hashes come first, then the page's two, four in all.
TEST_F(FilledAssetTable, GivesGlobalHashesThenThePagesOwn) {
    std::vector<ContentHash> expected = global;
    expected.insert(expected.end(), index_page.begin(), index_page.end());
    EXPECT_EQ(collect(provider.content_policy_hashes("/index.html")), expected);
    EXPECT_EQ(provider.content_policy_hashes("/index.html").size(), 4u);
}

// Keys without a page entry, whether a stored script or an unknown key, get the global list alone.
TEST_F(FilledAssetTable, PageWithoutOwnHashesStillGetsTheGlobalOnes) {
    EXPECT_EQ(collect(provider.content_policy_hashes("/app.js")), global);
    EXPECT_EQ(collect(provider.content_policy_hashes("/not-a-page")), global);
}

}  // namespace
}  // namespace velmo::context
