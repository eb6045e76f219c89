#pragma once

#include "shell/backend/backend.h"

namespace velmo::startup {

// The one place where the program chooses its windowing backend.
shell::BackendFactory program_backend_factory();

}  // namespace velmo::startup
