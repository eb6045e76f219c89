#include "src/context_result_slot.h"

#include <utility>

namespace velmo::startup {

ContextResultSlot::State ContextResultSlot::state_of(const Outcome& outcome) {
    if (std::holds_alternative<context::ApplicationContext>(outcome)) return State::built;
    if (std::holds_alternative<platform::Panic>(outcome)) return State::failed;
    return State::pending;
}

void ContextResultSlot::store(Outcome outcome) {
    // Exchange first, so the new outcome is in place before the old one goes.
    [[maybe_unused]] Outcome released = std::exchange(outcome_, std::move(outcome));
}

ContextResultSlot::Outcome ContextResultSlot::take() { return std::exchange(outcome_, Pending{}); }

ContextResultSlotHandle make_context_result_slot() { return std::make_shared<ContextResultSlot>(); }

}  // namespace velmo::startup
