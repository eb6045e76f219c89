/*
 * Checks the dialog shown when the web-view runtime helpers cannot be found, built through the
 * headless backend. The dialog's text is split into a part before a link, the link itself and a
 * part after it. The tests pin the exact wording and check that it names no other platform's
 * runtime. They also check the title, icon, buttons and cancel setting, and that activating the
 * link makes the backend open that address.
 */
#include "shell/loop/missing_runtime_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/backend/headless/headless_backend.h"
#include "shell/fixed_names.h"

namespace velmo::shell {
namespace {

// Joins the three parts in the order they are shown, so searches can cover the whole message.
std::string whole_text(const MessageDialog& dialog) {
    return dialog.text_before_link + dialog.link + dialog.text_after_link;
}

TEST(MissingRuntimeDialog, NamesWhatIsMissingHereAndTheDebianPackage) {
    headless::HeadlessBackend backend{headless::HeadlessOptions{}};
    const MessageDialog dialog = missing_runtime_dialog(backend);
    EXPECT_EQ(dialog.text_before_link,
              "Could not find the web-view helpers of WebKitGTK 4.1 (WebKitWebProcess and WebKitNetworkProcess, "
              "version 2.40 or later).\n\n"
              "On Debian they come with the package libwebkit2gtk-4.1-0, which this program already uses: "
              "restore its files with \"sudo apt install --reinstall libwebkit2gtk-4.1-0\", or see ");
    EXPECT_EQ(dialog.link, "https://packages.debian.org/libwebkit2gtk-4.1-0");
    // Ties the literal address to the shared constant, so the two cannot drift apart.
    EXPECT_EQ(dialog.link, kWebViewDownloadPage);
    EXPECT_EQ(dialog.text_after_link, "\n");
}

TEST(MissingRuntimeDialog, NamesNoOtherPlatformsRuntime) {
    headless::HeadlessBackend backend{headless::HeadlessOptions{}};
    const std::string text = whole_text(missing_runtime_dialog(backend));
    // None of these foreign names may appear anywhere in the joined text.
    for (const char* foreign : {"WebView2", "Microsoft", "microsoft.com", "Edge"}) {
        EXPECT_EQ(text.find(foreign), std::string::npos) << foreign;
    }
    // The link stands alone in the text, so that the label shows it whole.
    EXPECT_EQ(text.find("https://"), text.find(kWebViewDownloadPage));
}

TEST(MissingRuntimeDialog, KeepsItsFormAndOpensTheLinkWithTheDesktop) {
    headless::HeadlessBackend backend{headless::HeadlessOptions{}};
    const MessageDialog dialog = missing_runtime_dialog(backend);
    EXPECT_EQ(dialog.title, "Error");
    EXPECT_EQ(dialog.icon, MessageDialog::Icon::error);
    EXPECT_EQ(dialog.buttons, MessageDialog::Buttons::ok);
    EXPECT_TRUE(dialog.cancellable);
    ASSERT_TRUE(dialog.on_link_activated);
    // Calling the handler with the dialog's own link must record exactly that one address on the
    // headless backend.
    dialog.on_link_activated(dialog.link);
    EXPECT_EQ(backend.record()->opened_addresses, std::vector<std::string>{std::string(kWebViewDownloadPage)});
}

}  // namespace
}  // namespace velmo::shell
