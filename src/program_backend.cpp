#include "src/program_backend.h"

namespace velmo::startup {

// No backend is linked into the program yet: the event loop's creation then
// fails with a panic. The GTK backend takes this place.
shell::BackendFactory program_backend_factory() { return {}; }

}  // namespace velmo::startup
