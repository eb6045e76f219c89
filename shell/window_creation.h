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
// refusing bridge in its place in every other page; then each module's page
// script in module order, then the context's extra page scripts.
std::vector<std::string> page_scripts_for(const AppHandle& app);

// Creates a window with its web view from `definition` and records it in the
// tables of open windows and web views. When the web-view runtime is missing,
// shows the missing-runtime dialog first and fails. Loop thread only.
std::variant<WindowId, ShellError> create_window(const AppHandle& app,
                                                 const context::WindowDefinition& definition);

}  // namespace velmo::shell
