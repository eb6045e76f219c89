// The builder's configuration and identity steps, run through the builder
// itself: what it stores. Where in the builder's order their panics fall is
// tested with the builder's other failures.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "context/build_application_context.h"
#include "context/config/make_app_config.h"
#include "context/frontend_url.h"

namespace velmo::context {
namespace {

TEST(BuilderConfigAndIdentity, FillsBothFromTheFixedData) {
    ContextBuildInputs inputs;
    inputs.load_icon = [] { return std::optional<AppIcon>{}; };
    const ApplicationContext context = build_application_context(make_empty_asset_table(), inputs);
    EXPECT_EQ(context.config, make_app_config(VELMO_FRONTEND_URL));
    EXPECT_EQ(context.package_identity, make_package_identity("0.5.0", VELMO_FRONTEND_URL));
    EXPECT_EQ(context.package_identity.description.size(), 5 + 46 + std::string_view(VELMO_FRONTEND_URL).size());
    ASSERT_EQ(context.config.application.windows.size(), 1u);
    EXPECT_EQ(context.config.application.windows[0].minWidth, 380.0);
    EXPECT_EQ(context.config.application.windows[0].minHeight, 500.0);
}

}  // namespace
}  // namespace velmo::context
