#include "context/build_application_context.h"

#include <utility>

#include "context/config/make_app_config.h"
#include "context/icon/default_window_icon.h"

namespace velmo::context {

ApplicationContext build_application_context(AssetTable asset_table) {
    return build_application_context(std::move(asset_table), ContextBuildInputs{});
}

ApplicationContext build_application_context(AssetTable asset_table,
                                             const ContextBuildInputs& inputs) {
    AppConfig config = make_app_config(inputs.frontend_address);
    AssetProvider asset_provider = make_asset_provider(std::move(asset_table));
    std::optional<AppIcon> icon = inputs.load_icon ? inputs.load_icon() : load_default_window_icon();
    PackageIdentity identity = make_package_identity(inputs.version_text, inputs.frontend_address);
    AccessAuthority authority = make_access_authority();
    return ApplicationContext{
        .config = std::move(config),
        .asset_provider = std::move(asset_provider),
        .default_window_icon = std::move(icon),
        .app_icon_bytes = std::nullopt,
        .package_identity = std::move(identity),
        .access_authority = std::move(authority),
        .extra_page_scripts = std::nullopt,
    };
}

}  // namespace velmo::context
