#include "src/context_result_slot.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "context/build_application_context.h"

namespace velmo::startup {
namespace {

using State = ContextResultSlot::State;

context::ApplicationContext context_with_icon(std::uint32_t width) {
    context::ContextBuildInputs inputs;
    inputs.load_icon = [width] {
        return std::optional<context::AppIcon>(context::AppIcon{std::vector<std::uint8_t>(width * 4U), width, 1});
    };
    return context::build_application_context(context::make_empty_asset_table(), inputs);
}

TEST(ContextResultSlot, StartsPending) {
    const ContextResultSlotHandle slot = make_context_result_slot();
    EXPECT_EQ(slot->state(), State::pending);
    EXPECT_EQ(slot.use_count(), 1);
}

TEST(ContextResultSlot, BuiltOutcomeIsTakenExactlyOnce) {
    const ContextResultSlotHandle slot = make_context_result_slot();
    slot->store(context_with_icon(3));
    EXPECT_EQ(slot->state(), State::built);

    ContextResultSlot::Outcome first = slot->take();
    ASSERT_EQ(ContextResultSlot::state_of(first), State::built);
    EXPECT_EQ(std::get<context::ApplicationContext>(first).default_window_icon->width, 3U);
    EXPECT_EQ(slot->state(), State::pending);
    EXPECT_EQ(ContextResultSlot::state_of(slot->take()), State::pending);
}

TEST(ContextResultSlot, FailedOutcomeKeepsThePanicPayload) {
    const ContextResultSlotHandle slot = make_context_result_slot();
    slot->store(platform::Panic{"builder failed"});
    EXPECT_EQ(slot->state(), State::failed);
    ContextResultSlot::Outcome taken = slot->take();
    EXPECT_EQ(std::get<platform::Panic>(taken).message, "builder failed");
    EXPECT_EQ(slot->state(), State::pending);
}

TEST(ContextResultSlot, AStoreReplacesAnOutcomeAlreadyHeld) {
    const ContextResultSlotHandle slot = make_context_result_slot();
    slot->store(context_with_icon(3));
    slot->store(context_with_icon(5));
    ContextResultSlot::Outcome taken = slot->take();
    EXPECT_EQ(std::get<context::ApplicationContext>(taken).default_window_icon->width, 5U);
}

TEST(ContextResultSlot, IsFreedWhenTheLastHolderLetsGo) {
    ContextResultSlotHandle main_share = make_context_result_slot();
    ContextResultSlotHandle thread_share = main_share;
    const std::weak_ptr<ContextResultSlot> observer = main_share;
    EXPECT_EQ(main_share.use_count(), 2);
    thread_share.reset();
    EXPECT_EQ(main_share.use_count(), 1);
    main_share.reset();
    EXPECT_TRUE(observer.expired());
}

}  // namespace
}  // namespace velmo::startup
