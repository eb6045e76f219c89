/*
 * Checks is_local_file_address against a table of addresses. The file scheme counts as local in
 * any letter case, with or without slashes after the colon. Other schemes do not, nor do
 * look-alikes such as filex or files, a file address embedded later in another address, a bare
 * path or the empty string.
 */
#include "shell/backend/gtk/local_file_address.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::shell::gtk {
namespace {

TEST(IsLocalFileAddress, TableOfAddresses) {
    const struct {
        std::string address;
        bool local;
    } cases[] = {
        {"file:///tmp/dropped.txt", true},
        {"FILE:///tmp/dropped.txt", true},
        {"File://localhost/etc/passwd", true},
        {"file:relative", true},
        {"https://velmo.quorbell.test/app/", false},
        {"http://127.0.0.1:8080/file:///tmp/a", false},
        {"usher://localhost/file", false},
        {"filex:///tmp/a", false},
        {"files:///tmp/a", false},
        {"data:text/plain,file:///tmp/a", false},
        {"about:blank", false},
        {"/tmp/dropped.txt", false},
        {"", false},
    };
    for (const auto& item : cases) {
        // Streaming the address names the row that fails, since one test runs every case.
        EXPECT_EQ(is_local_file_address(item.address), item.local) << item.address;
    }
}

}  // namespace
}  // namespace velmo::shell::gtk
