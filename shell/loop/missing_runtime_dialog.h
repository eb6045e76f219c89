#pragma once

#include "shell/backend/backend.h"

namespace velmo::shell {

// The shell's error text when the web-view runtime is missing.
inline constexpr std::string_view kMissingWebViewRuntime =
    "Could not find the webview runtime, make sure it is installed";

// The dialog shown before a web view fails for want of the runtime: titled
// "Error", the error icon, one OK button, cancellable. It names what is
// missing (WebKitGTK 4.1's web-view helpers) and the Debian package that
// holds them, with a link to that package's page that `backend` opens with
// the system's default handler, leaving the dialog open.
MessageDialog missing_runtime_dialog(Backend& backend);

}  // namespace velmo::shell
