#include "platform/dpi_awareness.h"

#include <atomic>

namespace velmo::platform {
namespace {
// Process-wide, as the system's own setting would be.
std::atomic<bool> g_dpi_aware{false};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
}  // namespace

bool make_process_dpi_aware() { return !g_dpi_aware.exchange(true); }

DpiAwareness process_dpi_awareness() {
    return g_dpi_aware.load() ? DpiAwareness::per_monitor_v2 : DpiAwareness::unaware;
}

}  // namespace velmo::platform
