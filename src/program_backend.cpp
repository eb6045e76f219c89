#include "src/program_backend.h"

#include "shell/backend/gtk/gtk_backend.h"

namespace velmo::startup {

// The shipped program shows its windows with GTK and WebKitGTK.
shell::BackendFactory program_backend_factory() { return shell::gtk::gtk_backend_factory(); }

}  // namespace velmo::startup
