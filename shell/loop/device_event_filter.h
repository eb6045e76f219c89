#pragma once

#include <vector>

#include "platform/raw_input.h"

namespace velmo::shell {

// When raw keyboard and mouse input reaches the program.
enum class DeviceEventFilter {
    // Never: the registration is removed.
    never = 0,
    // Only while a window of the program is in the foreground.
    foreground = 1,
    // Also while the program is in the background.
    always = 2,
};

// The devices to register for `filter`: the mouse (usage page 1, usage 2) and
// the keyboard (usage page 1, usage 6).
std::vector<platform::RawInputDevice> raw_input_devices(DeviceEventFilter filter);

// Registers raw input for `filter`; the result is not examined.
void register_raw_input(DeviceEventFilter filter);

}  // namespace velmo::shell
