#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/startup_initialiser.h"

namespace velmo::platform {

bool open_closed_standard_streams() noexcept {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        const int flags = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        // The lowest free descriptor is this one, since every lower one is
        // open by now; dup2 covers the case all the same.
        const int opened = open("/dev/null", flags | O_NOCTTY);
        if (opened == -1) return false;
        if (opened != descriptor) {
            const bool moved = dup2(opened, descriptor) == descriptor;
            close(opened);
            if (!moved) return false;
        }
    }
    return true;
}

namespace {

// Runs from the executable's pre-initialisers: earlier than any constructor
// of a shared library (GLib, GTK, WebKit) or of the program.
void open_standard_streams_before_everything(int /*argc*/, char** /*argv*/, char** /*envp*/) {
    if (!open_closed_standard_streams()) std::_Exit(kInitialiserFailureStatus);
}

}  // namespace

// The runtime's start calls open_closed_standard_streams, so the object file,
// and with it this entry, is always part of the program.
extern "C" {
[[gnu::used, gnu::section(".preinit_array")]] void (*const velmo_preinit_standard_streams)(int, char**, char**) =
    &open_standard_streams_before_everything;
}

}  // namespace velmo::platform
