#pragma once

namespace velmo::context {

// The frontend files held in the program. Filled in by the asset table work.
struct AssetTable {};

// The empty table that the program hands to the context builder.
AssetTable make_empty_asset_table();

}  // namespace velmo::context
