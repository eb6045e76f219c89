#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "context/assets/asset_provider.h"
#include "context/config/app_config.h"
#include "context/icon/app_icon.h"
#include "context/identity/package_identity.h"
#include "context/permissions/access_authority.h"

namespace velmo::context {

// Scripts that the shell would add to every page; constant data, never owned.
using ExtraPageScripts = std::optional<std::reference_wrapper<const std::vector<std::string_view>>>;

// The one record that defines the application. Built once per run by
// build_application_context and then moved, whole, into the shell; never
// copied.
struct ApplicationContext {
    ApplicationContext(AppConfig config, AssetProvider asset_provider,
                       std::optional<AppIcon> default_window_icon,
                       std::optional<std::vector<std::uint8_t>> app_icon_bytes,
                       PackageIdentity package_identity, AccessAuthority access_authority,
                       ExtraPageScripts extra_page_scripts);
    ApplicationContext(ApplicationContext&&) = default;
    ApplicationContext& operator=(ApplicationContext&&) = default;
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;
    // Releases the members in order: configuration, asset provider, window
    // icon, application icon bytes, package identity, access authority.
    ~ApplicationContext();

    AppConfig config;
    AssetProvider asset_provider;
    std::optional<AppIcon> default_window_icon;
    std::optional<std::vector<std::uint8_t>> app_icon_bytes;
    PackageIdentity package_identity;
    AccessAuthority access_authority;
    ExtraPageScripts extra_page_scripts;
};

}  // namespace velmo::context
