/*
 * Assembles the application record by moving each owned part into its member, while the extra page
 * scripts, a reference to constant data, are copied as they are. The destructor hands the six
 * owned members to release_in_order, so the parts go in declaration order rather than only in the
 * reverse order that member destruction alone would use.
 */
#include "context/application_context.h"

#include <utility>

#include "context/release_in_order.h"

namespace velmo::context {

ApplicationContext::ApplicationContext(AppConfig config_, AssetProvider asset_provider_,
                                       std::optional<AppIcon> default_window_icon_,
                                       std::optional<std::vector<std::uint8_t>> app_icon_bytes_,
                                       PackageIdentity package_identity_,
                                       AccessAuthority access_authority_,
                                       ExtraPageScripts extra_page_scripts_)
    : config(std::move(config_)),
      asset_provider(std::move(asset_provider_)),
      default_window_icon(std::move(default_window_icon_)),
      app_icon_bytes(std::move(app_icon_bytes_)),
      package_identity(std::move(package_identity_)),
      access_authority(std::move(access_authority_)),
      extra_page_scripts(extra_page_scripts_) {}

ApplicationContext::~ApplicationContext() {
    // extra_page_scripts is not passed because it only refers to constant data.
    release_in_order(config, asset_provider, default_window_icon, app_icon_bytes, package_identity,
                     access_authority);
}

}  // namespace velmo::context
