/*
 * Builds the application context on a dedicated thread with a large stack and gives it back to
 * main. run_context_thread makes a shared result slot and packs the start hooks, asset table,
 * builder and one share of the slot into a closure that spawn takes over. On the thread,
 * context_thread_main runs the hooks, builds, stores the outcome and drops its share. Main joins,
 * checks that it is the only holder, takes the outcome, and then returns the context, panics, or
 * exits.
 */
#include "src/context_thread.h"

#include <cstdio>
#include <string>
#include <utility>

#include "context/build_application_context.h"
#include "platform/os_error.h"
#include "platform/panic.h"
#include "platform/process_exit.h"
#include "platform/runtime_start.h"
#include "platform/thread_id.h"
#include "shell/fixed_names.h"

namespace velmo::startup {

context::ApplicationContext context_builder_shim(context::AssetTable asset_table) {
    return context::build_application_context(std::move(asset_table));
}

ContextThreadClosure::ContextThreadClosure(platform::ThreadStartHooks start_hooks_,
                                           context::AssetTable asset_table_,
                                           ContextResultSlotHandle result_slot_,
                                           ContextBuilder build_)
    : start_hooks(std::move(start_hooks_)),
      asset_table(std::move(asset_table_)),
      result_slot(std::move(result_slot_)),
      build(std::move(build_)) {}

void ContextThreadClosure::run() { context_thread_main(*this); }

void context_thread_main(ContextThreadClosure& closure) {
    // The hooks and table are moved out of the closure into this frame, and the hooks run before
    // the build starts.
    const platform::ThreadStartHooks hooks = std::move(closure.start_hooks);
    context::AssetTable asset_table = std::move(closure.asset_table);
    for (const auto& hook : hooks) hook();

    ContextResultSlot::Outcome outcome;
    try {
        // Only platform::Panic is caught; the stored outcome is then the built context or that
        // panic.
        outcome = closure.build(std::move(asset_table));
    } catch (platform::Panic& failure) {
        // The panic report, under this thread's name, is already written.
        outcome = std::move(failure);
    }
    // The store has to come before the reset. Main relies on the thread having stored before it
    // lets go, which is what makes the outcome visible once main is the only holder.
    closure.result_slot->store(std::move(outcome));
    closure.result_slot.reset();
}

context::ApplicationContext run_context_thread(context::AssetTable asset_table,
                                               const ContextThreadServices& services) {
    platform::ThreadSpec spec{
        platform::ThreadRecord{services.next_thread_id(), std::string(shell::kContextThreadName)},
        kContextThreadStackSize};
    platform::ThreadStartHooks start_hooks = services.collect_start_hooks();
    ContextResultSlotHandle slot = make_context_result_slot();
    auto closure = std::make_unique<ContextThreadClosure>(std::move(start_hooks), std::move(asset_table),
                                                          slot, services.build);

    platform::SpawnResult spawned = services.spawn(std::move(spec), std::move(closure));
    if (!spawned.handle) {
        platform::panic("unable to create thread with 8MiB stack: " +
                            platform::describe_os_error(spawned.error),
                        platform::kContextBuilderLocation);
    }
    if (const std::error_code error = spawned.handle->join()) {
        platform::panic("failed to join on thread: " + platform::describe_os_error(error),
                        platform::PanicLocation::here());
    }
    // A count above one after the join means the thread ended without reaching its reset.
    if (slot.use_count() != 1) {
        platform::panic("threads should not terminate unexpectedly", platform::PanicLocation::here());
    }
    ContextResultSlot::Outcome outcome = slot->take();
    slot.reset();  // the slot is freed here

    // Pending means the thread never stored an outcome.
    switch (ContextResultSlot::state_of(outcome)) {
        case ContextResultSlot::State::pending:
            platform::panic("called `Option::unwrap()` on a `None` value", platform::PanicLocation::here());
        case ContextResultSlot::State::failed: {
            const std::string_view line = shell::kContextPanickedLine;
            std::fwrite(line.data(), 1, line.size(), stderr);
            platform::exit_process(platform::kPanicExitStatus);
        }
        case ContextResultSlot::State::built:
            break;
    }
    return std::move(std::get<context::ApplicationContext>(outcome));
}

}  // namespace velmo::startup
