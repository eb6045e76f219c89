/*
 * Keeps a process-wide, mutex-guarded log of raw-input registrations, each call stored as its own
 * copied list.
 */
#include "platform/raw_input.h"

#include <mutex>

namespace velmo::platform {
namespace {

struct Registrations {
    std::mutex mutex;
    std::vector<std::vector<RawInputDevice>> calls;
};

Registrations& registrations() {
    static Registrations record;  // process-wide, as the system's registration is
    return record;
}

}  // namespace

void register_raw_input_devices(std::span<const RawInputDevice> devices) {
    auto& record = registrations();
    const std::lock_guard guard(record.mutex);
    // The span's devices are copied, so the caller's array may go away after the call.
    record.calls.emplace_back(devices.begin(), devices.end());
}

std::vector<std::vector<RawInputDevice>> raw_input_registrations() {
    auto& record = registrations();
    const std::lock_guard guard(record.mutex);
    // Returns a copy made under the lock, so the caller reads it without holding the mutex.
    return record.calls;
}

}  // namespace velmo::platform
