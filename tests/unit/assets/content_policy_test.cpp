/*
 * Tests add_content_hashes, which asks a provider for the content_policy_hashes of one page key
 * and appends each hash as a source under the directive matching its kind. FixedHashes returns the
 * same global list for every key and a page list only for "/index.html", so the tests see both the
 * merged case and the global-only case.
 */
#include "shell/assets/content_policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmo::shell {
namespace {

using context::ContentHash;
using context::ContentHashKind;

// Hands out fixed global and page hashes for one page key.
class FixedHashes final : public context::AssetSource {
public:
    FixedHashes(std::vector<ContentHash> global, std::vector<ContentHash> page)
        : global_(std::move(global)), page_(std::move(page)) {}
    void on_setup(context::SetupTarget&) override {}
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view) const override { return {}; }
    std::span<const context::AssetEntry> list_assets() const override { return {}; }
    // Global hashes come first in the sequence. Any key other than "/index.html" gets an empty
    // page span.
    context::ContentHashSequence content_policy_hashes(std::string_view key) const override {
        return {global_, key == "/index.html" ? std::span<const ContentHash>(page_)
                                              : std::span<const ContentHash>()};
    }

private:
    std::vector<ContentHash> global_;
    std::vector<ContentHash> page_;
};

// Directives keep the order in which they were first created: default-src already exists,
// style-src comes from the first global hash, then script-src. Within a directive, sources follow
// the order received, globals before page hashes, so style-src holds g1 then p2.
TEST(ContentPolicy, AddsHashesUnderTheirDirectivesInOrderReceived) {
    const context::AssetProvider provider(std::make_unique<FixedHashes>(
        std::vector<ContentHash>{{ContentHashKind::Style, "'sha256-g1'"},
                                 {ContentHashKind::Script, "'sha256-g2'"}},
        std::vector<ContentHash>{{ContentHashKind::Script, "'sha256-p1'"},
                                 {ContentHashKind::Style, "'sha256-p2'"}}));
    ContentPolicy policy;
    policy.add_source("default-src", "'self'");
    add_content_hashes(policy, provider, "/index.html");

    const std::vector<ContentPolicy::Directive> expected{
        {"default-src", {"'self'"}},
        {"style-src", {"'sha256-g1'", "'sha256-p2'"}},
        {"script-src", {"'sha256-g2'", "'sha256-p1'"}},
    };
    EXPECT_EQ(policy.directives(), expected);
    // Sources are joined by spaces and directives by "; ".
    EXPECT_EQ(policy.text(),
              "default-src 'self'; style-src 'sha256-g1' 'sha256-p2'; script-src 'sha256-g2' 'sha256-p1'");
}

TEST(ContentPolicy, OtherPagesGetOnlyTheGlobalHashes) {
    const context::AssetProvider provider(std::make_unique<FixedHashes>(
        std::vector<ContentHash>{{ContentHashKind::Script, "'sha256-g'"}},
        std::vector<ContentHash>{{ContentHashKind::Script, "'sha256-p'"}}));
    ContentPolicy policy;
    add_content_hashes(policy, provider, "/other.html");
    EXPECT_EQ(policy.text(), "script-src 'sha256-g'");
}

// An empty table leaves no directives and an empty text, with no stray separators.
TEST(ContentPolicy, EmptyTableAddsNothing) {
    const context::AssetProvider provider = context::make_asset_provider(context::make_empty_asset_table());
    ContentPolicy policy;
    add_content_hashes(policy, provider, "/index.html");
    EXPECT_TRUE(policy.directives().empty());
    EXPECT_EQ(policy.text(), "");
}

}  // namespace
}  // namespace velmo::shell
