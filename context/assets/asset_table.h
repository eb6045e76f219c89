#pragma once

#include <cstdint>
#include <span>

#include "context/assets/content_hash.h"
#include "context/assets/perfect_hash_map.h"

namespace velmo::context {

// Stored bytes of one embedded file: a complete Brotli stream.
using StoredBytes = std::span<const std::uint8_t>;
using AssetEntry = PerfectHashEntry<StoredBytes>;

// The frontend files held in the program, keyed by asset key (see
// asset_key.h). Everything it refers to is fixed data of the program image;
// the table owns nothing.
struct AssetTable {
    PerfectHashMap<StoredBytes> files;
    std::span<const ContentHash> global_hashes;  // for every page
    PerfectHashMap<std::span<const ContentHash>> page_hashes;
};

// The hash key that the program's (empty) maps carry.
inline constexpr std::uint64_t kEmptyTableHashKey = 0xe207de9eb6020399ULL;

// The empty table that the program hands to the context builder.
AssetTable make_empty_asset_table();

}  // namespace velmo::context
