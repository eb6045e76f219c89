/*
 * Checks that make_builder stores the invoke key and the page bridge script and leaves every other
 * member at its default. That means empty lists and protocols, an empty but allocated state
 * container, no optional hooks or menu, and the platform default menu switched on. It also checks
 * that the default command handler declines each invocation without calling its responder.
 */
#include "shell/app/builder.h"

#include <gtest/gtest.h>

namespace velmo::shell {
namespace {

TEST(MakeBuilder, CarriesTheKeyAndScriptAndEveryOtherMemberAtItsDefault) {
    ShellBuilder builder = make_builder("0123456789abcdefghij", "bridge script");
    EXPECT_EQ(builder.invoke_key, "0123456789abcdefghij");
    EXPECT_EQ(builder.page_bridge_script, "bridge script");
    EXPECT_TRUE(builder.plugins.empty());
    EXPECT_TRUE(builder.menu_event_listeners.empty());
    EXPECT_TRUE(builder.window_event_listeners.empty());
    EXPECT_TRUE(builder.web_view_event_listeners.empty());
    EXPECT_TRUE(builder.custom_protocols.empty());
    // The state container must exist even when empty, so that callers can dereference it without a
    // check.
    ASSERT_NE(builder.states, nullptr);
    EXPECT_EQ(builder.states->size(), 0U);
    EXPECT_FALSE(builder.page_load_hook.has_value());
    EXPECT_FALSE(builder.command_responder.has_value());
    EXPECT_FALSE(builder.channel_interceptor.has_value());
    EXPECT_FALSE(builder.application_menu.has_value());
    EXPECT_FALSE(builder.run_on_any_thread);
    EXPECT_TRUE(builder.platform_default_menu);
    EXPECT_EQ(builder.device_event_filter, DeviceEventFilter::foreground);
}

TEST(MakeBuilder, CommandHandlerTakesNoCommandAndAnswersNothing) {
    const ShellBuilder builder = make_builder("k", "s");
    int answers = 0;
    // The responder counts its calls, so the test can see whether the handler answered.
    const Invocation call{"greet", nlohmann::json::object(), "main", [&](InvokeResponse) { ++answers; }};
    // A false return means the call was not taken, and the count of zero shows that no answer was
    // sent either.
    EXPECT_FALSE(builder.command_handler(call));
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace velmo::shell
