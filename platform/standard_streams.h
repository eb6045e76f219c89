#pragma once

namespace velmo::platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (standard
// input read-only, the other two write-only), so that no descriptor opened
// later, a file, a socket or the display connection, can become standard
// input, output or error. Descriptors that are open are left as they are.
// Returns false when /dev/null cannot be opened.
//
// The program's start-up runs it before anything else of the process, from
// the executable's pre-initialisers (before the shared libraries' and the
// program's own static initialisers), and ends the process with status 255,
// writing nothing, when it fails; the runtime's start runs it once more.
bool open_closed_standard_streams() noexcept;

}  // namespace velmo::platform
