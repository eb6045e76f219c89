#pragma once

namespace velmo::startup {

// The program's whole road from start to end; returns the process's status.
int run_program();

}  // namespace velmo::startup
