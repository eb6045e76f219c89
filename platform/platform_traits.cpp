/*
 * Picks the traits at compile time by whether _WIN32 is defined.
 */
#include "platform/platform_traits.h"

namespace velmo::platform {

PlatformTraits host_traits() {
#if defined(_WIN32)
    return windows_traits();
#else
    return linux_traits();
#endif
}

}  // namespace velmo::platform
