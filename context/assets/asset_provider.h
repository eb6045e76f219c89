#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "context/assets/asset_table.h"
#include "context/assets/content_hash_sequence.h"
#include "context/assets/setup_target.h"

namespace velmo::context {

// What the shell asks of the pages held in the program. Implementations are
// read-only after construction except for on_setup, and every const
// operation may be called from any thread.
class AssetSource {
public:
    AssetSource() = default;
    AssetSource(const AssetSource&) = delete;
    AssetSource& operator=(const AssetSource&) = delete;
    virtual ~AssetSource() = default;

    // Called once by the shell, with its application, when its event loop
    // starts, just before the setup step.
    virtual void on_setup(SetupTarget& application) = 0;
    // The file under `key` (asset-key form), decoded, owned by the caller;
    // absent when there is none or its stored bytes do not decode.
    virtual std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const = 0;
    // Every stored file with its bytes as stored, in stored order.
    virtual std::span<const AssetEntry> list_assets() const = 0;
    // The global hashes, then those of the page under `page_key`.
    virtual ContentHashSequence content_policy_hashes(std::string_view page_key) const = 0;
};

// The context's boxed asset provider. A default-constructed provider serves
// the empty table.
class AssetProvider {
public:
    AssetProvider();
    explicit AssetProvider(std::unique_ptr<AssetSource> source);

    void on_setup(SetupTarget& application) { source_->on_setup(application); }
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const {
        return source_->get_asset(key);
    }
    std::span<const AssetEntry> list_assets() const { return source_->list_assets(); }
    ContentHashSequence content_policy_hashes(std::string_view page_key) const {
        return source_->content_policy_hashes(page_key);
    }

private:
    std::unique_ptr<AssetSource> source_;
};

// Boxes `table` behind the provider interface; its on_setup does nothing.
AssetProvider make_asset_provider(AssetTable table);

}  // namespace velmo::context
