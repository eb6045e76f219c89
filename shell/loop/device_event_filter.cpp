/*
 * Maps the device event filter to raw input flags for the mouse and the keyboard, and hands both
 * entries to the platform registration.
 */
#include "shell/loop/device_event_filter.h"

namespace velmo::shell {

std::vector<platform::RawInputDevice> raw_input_devices(DeviceEventFilter filter) {
    std::uint32_t flags = 0;
    // never uses only the removal flag, foreground uses device notification, and always adds the
    // sink flag to device notification. Both devices get the same flags.
    switch (filter) {
        case DeviceEventFilter::never:
            flags = platform::kRawInputRemove;
            break;
        case DeviceEventFilter::foreground:
            flags = platform::kRawInputDeviceNotify;
            break;
        case DeviceEventFilter::always:
            flags = platform::kRawInputDeviceNotify | platform::kRawInputSink;
            break;
    }
    constexpr std::uint16_t kGenericDesktop = 1;
    constexpr std::uint16_t kMouse = 2;
    constexpr std::uint16_t kKeyboard = 6;
    return {{kGenericDesktop, kMouse, flags}, {kGenericDesktop, kKeyboard, flags}};
}

void register_raw_input(DeviceEventFilter filter) {
    platform::register_raw_input_devices(raw_input_devices(filter));
}

}  // namespace velmo::shell
