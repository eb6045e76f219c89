#pragma once

#include <memory>
#include <variant>

#include "context/application_context.h"
#include "platform/panic.h"

namespace velmo::startup {

// Where the context-creation thread leaves its result for main. The thread
// stores once; main takes once, after the thread has ended.
class ContextResultSlot {
public:
    struct Pending {};
    // Pending (nothing stored yet), the built context, or the payload of the
    // panic with which the builder failed.
    using Outcome = std::variant<Pending, context::ApplicationContext, platform::Panic>;
    enum class State { pending, built, failed };

    static State state_of(const Outcome& outcome);
    State state() const { return state_of(outcome_); }

    // Stores `outcome`; an outcome already held is released (the new one is
    // stored whatever that release does).
    void store(Outcome outcome);

    // Takes the outcome out, leaving the slot pending.
    Outcome take();

private:
    Outcome outcome_;
};

// A holder's share of the slot. Exactly two holders, main and the
// context-creation thread; the counts change atomically and the slot is freed
// when the last holder lets go. The thread stores before it lets go, and
// main reads only once it is the sole holder after the thread has ended, so
// the store is complete and visible by then.
using ContextResultSlotHandle = std::shared_ptr<ContextResultSlot>;

ContextResultSlotHandle make_context_result_slot();

}  // namespace velmo::startup
