/*
 * Builds the application context one step at a time, and each step is either the real function or
 * the replacement supplied in ContextBuildInputs. The one-argument form passes default inputs, so
 * only the real steps run. The application icon bytes and the extra page scripts are always passed
 * as absent.
 */
#include "context/build_application_context.h"

#include <utility>

#include "context/config/make_app_config.h"
#include "context/icon/default_window_icon.h"

namespace velmo::context {
namespace {

// Runs the test's replacement of a step when there is one, else the step.
template <class Hook, class Step, class... Args>
auto run_step(const Hook& replacement, Step step, Args&&... args) {
    // A std::function tests true only when it holds a target, so an empty hook selects the real
    // step; both branches get the same forwarded arguments and must yield a common type.
    return replacement ? replacement(std::forward<Args>(args)...) : step(std::forward<Args>(args)...);
}

}  // namespace

ApplicationContext build_application_context(AssetTable asset_table) {
    return build_application_context(std::move(asset_table), ContextBuildInputs{});
}

ApplicationContext build_application_context(AssetTable asset_table,
                                             const ContextBuildInputs& inputs) {
    // The same frontend address feeds both this step and the identity step.
    AppConfig config = run_step(inputs.make_config, &make_app_config, inputs.frontend_address);
    AssetProvider asset_provider =
        run_step(inputs.make_asset_provider, &make_asset_provider, std::move(asset_table));
    std::optional<AppIcon> icon = run_step(inputs.load_icon, [] { return load_default_window_icon(); });
    PackageIdentity identity = run_step(inputs.make_identity, &make_package_identity,
                                        inputs.version_text, inputs.frontend_address);
    AccessAuthority authority = run_step(inputs.make_access_authority, &make_access_authority);
    return ApplicationContext(std::move(config), std::move(asset_provider), std::move(icon),
                              std::nullopt, std::move(identity), std::move(authority),
                              std::nullopt);
}

}  // namespace velmo::context
