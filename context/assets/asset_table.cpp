#include "context/assets/asset_table.h"

namespace velmo::context {

// Returns a table with no files, no global hashes and no page hashes; both maps carry
// kEmptyTableHashKey.
AssetTable make_empty_asset_table() {
    return AssetTable{
        .files = {.displacements = {}, .entries = {}, .hash_key = kEmptyTableHashKey},
        .global_hashes = {},
        .page_hashes = {.displacements = {}, .entries = {}, .hash_key = kEmptyTableHashKey},
    };
}

}  // namespace velmo::context
