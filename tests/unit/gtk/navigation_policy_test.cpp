/*
 * Checks web_view_can_show against a table of addresses. Shown: http, https, about, data, blob,
 * file, javascript and the usher scheme, with letter case ignored as the HTTPS and Usher rows
 * show. Refused: mail, phone, text-message, custom, ftp and intent schemes, the longer look-alike
 * usherx, the empty string, text without a scheme and a relative path.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/backend/gtk/navigation_policy.h"

namespace velmo::shell::gtk {
namespace {

TEST(WebViewCanShow, TableOfAddresses) {
    const struct {
        std::string address;
        bool shown;
    } cases[] = {
        {"https://velmo.quorbell.test/app/", true},
        {"http://127.0.0.1:8080/app/", true},
        {"HTTPS://EXAMPLE.TEST/", true},
        {"about:blank", true},
        {"data:text/html,hi", true},
        {"blob:https://example.test/1234", true},
        {"file:///tmp/a.html", true},
        {"javascript:void(0)", true},
        {"usher://localhost/index.html", true},
        {"Usher://localhost/", true},
        {"mailto:someone@example.test", false},
        {"tel:+15551234", false},
        {"sms:+15551234", false},
        {"velmo-test:open?x=1", false},
        {"ftp://example.test/file", false},
        {"intent://scan/#Intent;end", false},
        {"usherx://localhost/", false},
        {"", false},
        {"no scheme at all", false},
        {"/app/relative", false},
    };
    for (const auto& item : cases) {
        // Streaming the address names the failing row, since every case shares one test.
        EXPECT_EQ(web_view_can_show(item.address), item.shown) << item.address;
    }
}

}  // namespace
}  // namespace velmo::shell::gtk
