#include "shell/loop/missing_runtime_dialog.h"

#include <string>

#include "shell/fixed_names.h"

namespace velmo::shell {

MessageDialog missing_runtime_dialog(Backend& backend) {
    MessageDialog dialog;
    dialog.title = "Error";
    dialog.text_before_link =
        "Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from ";
    dialog.link = std::string(kWebViewDownloadPage);
    dialog.text_after_link =
        "\n\nYou may have it installed on another user account, but it is not available for this one.\n";
    dialog.icon = MessageDialog::Icon::error;
    dialog.buttons = MessageDialog::Buttons::ok;
    dialog.cancellable = true;
    dialog.on_link_activated = [&backend](std::string_view address) {
        backend.open_with_default_handler(address);
    };
    return dialog;
}

}  // namespace velmo::shell
