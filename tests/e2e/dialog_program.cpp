// Shows the shell's missing-runtime dialog with the real backend and reports
// on standard output each click on its link and its closing.
#include <cstdio>
#include <string_view>

#include "shell/backend/gtk/gtk_backend.h"
#include "shell/missing_runtime_dialog.h"

int main() {
    velmo::shell::gtk::GtkBackend backend;
    velmo::shell::MessageDialog dialog = velmo::shell::missing_runtime_dialog(backend);
    dialog.on_link_activated = [](std::string_view address) {
        std::printf("link %.*s\n", static_cast<int>(address.size()), address.data());
        std::fflush(stdout);
    };
    backend.show_dialog(dialog);
    std::printf("closed\n");
    return 0;
}
