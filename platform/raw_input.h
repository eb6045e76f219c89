#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmo::platform {

// One device class of a raw-input registration.
struct RawInputDevice {
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    std::uint32_t flags = 0;

    friend bool operator==(const RawInputDevice&, const RawInputDevice&) = default;
};

inline constexpr std::uint32_t kRawInputRemove = 0x1;
inline constexpr std::uint32_t kRawInputSink = 0x100;
inline constexpr std::uint32_t kRawInputDeviceNotify = 0x2000;

// Registers raw input for `devices`, targeted at the loop's own hidden
// target. Linux has no counterpart: the registration is only recorded.
void register_raw_input_devices(std::span<const RawInputDevice> devices);

// Every registration made so far in this process, oldest first.
std::vector<std::vector<RawInputDevice>> raw_input_registrations();

}  // namespace velmo::platform
