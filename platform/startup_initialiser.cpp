/*
 * Runs the given initialiser and ends the process with status 255 when it returns false.
 */
#include "platform/startup_initialiser.h"

#include <cstdlib>

namespace velmo::platform {

StartupInitialiser::StartupInitialiser(bool (*initialiser)()) noexcept {
    if (!initialiser()) std::_Exit(kInitialiserFailureStatus);
}

}  // namespace velmo::platform
