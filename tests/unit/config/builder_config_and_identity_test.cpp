// The builder's configuration and identity steps, run through the builder
// itself: what it stores and where in its order the two panics fall.
#include <gtest/gtest.h>

#include <string>

#include "context/build_application_context.h"
#include "context/config/make_app_config.h"
#include "platform/panic.h"

namespace velmo::context {
namespace {

struct IconStepCounter {
    int calls = 0;
    ContextBuildInputs inputs() {
        ContextBuildInputs inputs;
        inputs.load_icon = [this] {
            ++calls;
            return std::optional<AppIcon>{};
        };
        return inputs;
    }
};

std::string panic_message_of(const ContextBuildInputs& inputs) {
    try {
        (void)build_application_context(make_empty_asset_table(), inputs);
    } catch (const platform::Panic& panic) {
        return panic.message;
    }
    return "no panic";
}

TEST(BuilderConfigAndIdentity, FillsBothFromTheFixedData) {
    IconStepCounter icon;
    const ApplicationContext context = build_application_context(make_empty_asset_table(), icon.inputs());
    EXPECT_EQ(context.config, make_app_config(VELMO_FRONTEND_URL));
    EXPECT_EQ(context.package_identity, make_package_identity("0.5.0", VELMO_FRONTEND_URL));
    EXPECT_EQ(context.package_identity.description.size(), 5 + 46 + std::string_view(VELMO_FRONTEND_URL).size());
    ASSERT_EQ(context.config.application.windows.size(), 1u);
    EXPECT_EQ(context.config.application.windows[0].minWidth, 380.0);
    EXPECT_EQ(context.config.application.windows[0].minHeight, 500.0);
}

TEST(BuilderConfigAndIdentity, AddressThatDoesNotParsePanicsBeforeTheIconStep) {
    IconStepCounter icon;
    ContextBuildInputs inputs = icon.inputs();
    inputs.frontend_address = "velmo.quorbell.test/app/";
    EXPECT_EQ(panic_message_of(inputs),
              "called `Result::unwrap()` on an `Err` value: relative address without a base: "
              "\"velmo.quorbell.test/app/\"");
    EXPECT_EQ(icon.calls, 0);
}

TEST(BuilderConfigAndIdentity, VersionThatDoesNotParsePanicsAfterTheIconStep) {
    IconStepCounter icon;
    ContextBuildInputs inputs = icon.inputs();
    inputs.version_text = "0.5";
    EXPECT_EQ(panic_message_of(inputs),
              "called `Result::unwrap()` on an `Err` value: unexpected end of input after minor version number, "
              "expected '.'");
    EXPECT_EQ(icon.calls, 1);
}

}  // namespace
}  // namespace velmo::context
