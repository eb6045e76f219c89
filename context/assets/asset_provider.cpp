/*
 * Serves frontend files from an AssetTable behind the AssetSource interface. A lookup finds the
 * stored Brotli stream by asset key in the table's perfect-hash map and decodes it into a new
 * buffer; listing hands out the stored entries unchanged; policy hashes join the global list with
 * the page's own. The default provider wraps the empty table.
 */
#include "context/assets/asset_provider.h"

#include <utility>

#include "context/assets/brotli_stream.h"

namespace velmo::context {
namespace {

class AssetTableSource final : public AssetSource {
public:
    explicit AssetTableSource(AssetTable table) : table_(table) {}

    void on_setup(SetupTarget& /*application*/) override {}

    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const override {
        const StoredBytes* stored = table_.files.find(key);
        if (stored == nullptr) return std::nullopt;
        // A found entry whose bytes fail to decode gives absent, just like a missing key.
        return decode_brotli_stream(*stored);
    }

    std::span<const AssetEntry> list_assets() const override { return table_.files.entries; }

    ContentHashSequence content_policy_hashes(std::string_view page_key) const override {
        const std::span<const ContentHash>* page = table_.page_hashes.find(page_key);
        // A page with no entry still gets the global hashes, followed by an empty page part.
        return ContentHashSequence(table_.global_hashes,
                                   page != nullptr ? *page : std::span<const ContentHash>{});
    }

private:
    AssetTable table_;
};

}  // namespace

AssetProvider::AssetProvider() : AssetProvider(make_asset_provider(make_empty_asset_table())) {}

AssetProvider::AssetProvider(std::unique_ptr<AssetSource> source) : source_(std::move(source)) {}

AssetProvider make_asset_provider(AssetTable table) {
    return AssetProvider(std::make_unique<AssetTableSource>(table));
}

}  // namespace velmo::context
