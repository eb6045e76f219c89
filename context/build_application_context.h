#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "context/application_context.h"
#include "context/frontend_url.h"

namespace velmo::context {

// Builds the application context from the program's fixed data, in this
// order: configuration, asset provider, default window icon, package
// identity, access authority, then the record. Fails only by panicking (an
// address or version text that does not parse), releasing what it has built
// so far; never returns a partial record.
ApplicationContext build_application_context(AssetTable asset_table);

// Test hook: the inputs and steps that a test may replace. The program always
// uses the defaults; an empty step function means the real step.
struct ContextBuildInputs {
    std::string_view frontend_address = VELMO_FRONTEND_URL;
    std::string_view version_text = "0.5.0";
    std::function<AppConfig(std::string_view frontend_address)> make_config;
    std::function<AssetProvider(AssetTable)> make_asset_provider;
    std::function<std::optional<AppIcon>()> load_icon;
    std::function<PackageIdentity(std::string_view version_text, std::string_view frontend_address)>
        make_identity;
    std::function<AccessAuthority()> make_access_authority;
};

ApplicationContext build_application_context(AssetTable asset_table,
                                             const ContextBuildInputs& inputs);

}  // namespace velmo::context
