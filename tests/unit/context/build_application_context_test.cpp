#include "context/build_application_context.h"

#include <gtest/gtest.h>

namespace velmo::context {
namespace {

TEST(BuildApplicationContext, LeavesAppIconBytesAndExtraScriptsAbsent) {
    ContextBuildInputs inputs;
    inputs.load_icon = [] { return std::optional<AppIcon>{}; };
    const ApplicationContext context = build_application_context(make_empty_asset_table(), inputs);
    EXPECT_FALSE(context.app_icon_bytes.has_value());
    EXPECT_FALSE(context.extra_page_scripts.has_value());
    EXPECT_FALSE(context.default_window_icon.has_value());
}

}  // namespace
}  // namespace velmo::context
