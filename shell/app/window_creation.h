#pragma once

#include <string>
#include <variant>
#include <vector>

#include "context/config/window_definition.h"
#include "shell/backend/backend.h"
#include "shell/shell_error.h"

namespace velmo::shell {

class AppHandle;

// The scripts every page of a web view gets at document start: the page
// bridge script first, run only in the application's own pages, and the
// refusing bridge in its place in every other page; then the pattern script,
// the freeze-prototype script when the security settings ask for it, each
// module's page script in module order, and the context's extra page scripts.
// Fails for a pattern the shell does not carry out.
std::variant<std::vector<std::string>, ShellError> page_scripts_for(const AppHandle& app);

// Creates a window with its web view from `definition` and records it in the
// tables of open windows and web views. When the web-view runtime is missing,
// shows the missing-runtime dialog first and fails. Loop thread only.
std::variant<WindowId, ShellError> create_window(const AppHandle& app,
                                                 const context::WindowDefinition& definition);

}  // namespace velmo::shell
