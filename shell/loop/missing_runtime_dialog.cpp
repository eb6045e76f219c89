/*
 * Builds the error dialog shown when the web-view runtime is missing. Its link callback holds the
 * backend by reference, so the backend must outlive the dialog and every click on its link.
 */
#include "shell/loop/missing_runtime_dialog.h"

#include <string>

#include "shell/fixed_names.h"

namespace velmo::shell {

MessageDialog missing_runtime_dialog(Backend& backend) {
    MessageDialog dialog;
    dialog.title = "Error";
    dialog.text_before_link =
        "Could not find the web-view helpers of WebKitGTK 4.1 (WebKitWebProcess and WebKitNetworkProcess, "
        "version 2.40 or later).\n\n"
        "On Debian they come with the package libwebkit2gtk-4.1-0, which this program already uses: "
        "restore its files with \"sudo apt install --reinstall libwebkit2gtk-4.1-0\", or see ";
    dialog.link = std::string(kWebViewDownloadPage);
    dialog.text_after_link = "\n";
    dialog.icon = MessageDialog::Icon::error;
    dialog.buttons = MessageDialog::Buttons::ok;
    dialog.cancellable = true;
    // The callback opens whatever address it is given, not only link.
    dialog.on_link_activated = [&backend](std::string_view address) {
        backend.open_with_default_handler(address);
    };
    return dialog;
}

}  // namespace velmo::shell
