#pragma once

#include "context/assets/asset_table.h"

namespace velmo::context {

// The boxed asset provider that the context carries. Filled in by the asset
// table work.
struct AssetProvider {};

// Boxes `table` behind the provider interface.
AssetProvider make_asset_provider(AssetTable table);

}  // namespace velmo::context
