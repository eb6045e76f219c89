#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "context/application_context.h"
#include "context/assets/asset_table.h"
#include "platform/thread.h"
#include "platform/thread_id.h"
#include "src/context_result_slot.h"

namespace velmo::startup {

// Stack reservation of the context-creation thread: 8 MiB.
inline constexpr std::size_t kContextThreadStackSize = 8388608;

using ContextBuilder = std::function<context::ApplicationContext(context::AssetTable)>;

// Calls build_application_context with the table unchanged; the start-up
// road's only call into the context's builder.
context::ApplicationContext context_builder_shim(context::AssetTable asset_table);

// The boxed input of the context-creation thread. Destroyed unrun (releasing
// its hooks and its share of the slot) only when the thread cannot be
// created; run() consumes it.
struct ContextThreadClosure final : platform::ThreadMain {
    ContextThreadClosure(platform::ThreadStartHooks start_hooks, context::AssetTable asset_table,
                         ContextResultSlotHandle result_slot, ContextBuilder build);

    platform::ThreadStartHooks start_hooks;
    context::AssetTable asset_table;
    ContextResultSlotHandle result_slot;
    ContextBuilder build;  // context_builder_shim, unless a test replaces it

    void run() override;
};

// The thread's body: runs the start hooks, then the builder inside a panic
// catcher, stores the built context or the panic's payload in the slot and
// lets go of its share.
void context_thread_main(ContextThreadClosure& closure);

// Test hook: what run_context_thread takes from the platform and the builder
// it hands to the thread. The program uses the defaults.
struct ContextThreadServices {
    using Spawn = std::function<platform::SpawnResult(platform::ThreadSpec,
                                                      std::unique_ptr<platform::ThreadMain>)>;
    std::function<std::uint64_t()> next_thread_id = &platform::next_thread_id;
    std::function<platform::ThreadStartHooks()> collect_start_hooks =
        &platform::collect_thread_start_hooks;
    Spawn spawn = &platform::spawn_thread;
    ContextBuilder build = &context_builder_shim;
};

// Builds the application context on the context-creation thread ("usher
// generated context creation", 8 MiB stack), waits for it and returns the
// context. Panics when the thread cannot be created or waited for, or ends
// without a result; when the builder failed, writes the fixed line to
// standard error and ends the process with status 101.
context::ApplicationContext run_context_thread(context::AssetTable asset_table,
                                               const ContextThreadServices& services = {});

}  // namespace velmo::startup
