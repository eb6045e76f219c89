#include "context/assets/asset_provider.h"

namespace velmo::context {

AssetTable make_empty_asset_table() { return AssetTable{}; }

AssetProvider make_asset_provider(AssetTable /*table*/) { return AssetProvider{}; }

}  // namespace velmo::context
