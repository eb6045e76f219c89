/*
 * Issues thread identities with a compare-and-swap loop on one atomic counter; relaxed ordering is
 * enough because only uniqueness is needed.
 */
#include "platform/thread_id.h"

#include <limits>

#include "platform/panic.h"

namespace velmo::platform {

std::uint64_t ThreadIdCounter::next() {
    std::uint64_t last = last_.load(std::memory_order_relaxed);
    do {
        // Checked before adding one, so the counter never wraps to 0: a counter at max-1 issues
        // max, then panics.
        if (last == std::numeric_limits<std::uint64_t>::max()) {
            panic("failed to generate unique thread ID: bitspace exhausted", PanicLocation::here());
        }
    } while (!last_.compare_exchange_weak(last, last + 1, std::memory_order_relaxed));
    return last + 1;
}

std::uint64_t next_thread_id() {
    // The one process-wide counter: identities must be unique across threads.
    static ThreadIdCounter counter;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    return counter.next();
}

}  // namespace velmo::platform
