#include "platform/current_thread.h"

#include <utility>

namespace velmo::platform {
namespace {
// Each thread's own record; per-thread state that the runtime must keep.
thread_local ThreadRecord t_current;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
thread_local bool t_has_record = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
}  // namespace

void set_current_thread(ThreadRecord record) {
    t_current = std::move(record);
    t_has_record = true;
}

std::string_view current_thread_name() {
    return t_has_record ? std::string_view(t_current.name) : std::string_view("<unnamed>");
}

std::uint64_t current_thread_id() { return t_has_record ? t_current.id : 0; }

}  // namespace velmo::platform
