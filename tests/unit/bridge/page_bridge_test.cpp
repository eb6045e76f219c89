/*
 * Drives receive_page_message against a shell assembled on the headless backend with a fixed
 * invoke key and one created window, and checks what script reaches that window. An answered
 * message gives exactly one settle script and nothing on stderr. An ignored message gives no
 * script and one stderr line with the ignored-message prefix, and that line never contains the
 * key. The rows cover ACL refusal, unknown commands, the page's origin, the channel fetch command,
 * and key and parsing failures.
 */
#include "shell/bridge/page_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend/headless/headless_backend.h"
#include "shell/app/manager.h"
#include "shell/modules/builtin_modules.h"
#include "shell/app/window_creation.h"
#include "src/shell_assembly.h"
#include "support/test_context.h"

namespace velmo::shell::bridge {
namespace {

// The invoke key the shell is built with. Per the rows, a message with any other key or no key is
// ignored, and this text must never appear in diagnostics.
constexpr const char* kKey = "0123456789abcdefghij";
// The frontend address. A bare command from this page is looked up, while the same command from
// kRemotePage is refused by ACL.
constexpr const char* kOwnPage = "https://velmo.quorbell.test/app/";
constexpr const char* kRemotePage = "https://elsewhere.test/app/";

// Uses callback 11 and error 12, so a settle with 11 is a success and a settle with 12 is a
// failure. invokeKey is left out when key holds no value.
std::string message(const std::string& command, const std::string& payload, const std::optional<std::string>& key) {
    nlohmann::json body{{"cmd", command}, {"callback", 11}, {"error", 12}, {"payload", nlohmann::json::parse(payload)}};
    if (key) body["invokeKey"] = *key;
    return body.dump();
}

struct BridgeCase {
    const char* name;
    std::string page;
    std::string body;
    // The script run in the page, or nothing when the message goes no further.
    std::optional<std::string> answer;
};

class PageBridgeTable : public testing::TestWithParam<BridgeCase> {
protected:
    // Assembles the application, creates the first configured window, and stores {"x":1} under
    // channel id 7 in ChannelDataState. The ChannelFetch row reads that value back.
    void SetUp() override {
        startup::AssemblyServices services;
        services.backend = headless::headless_factory(headless::HeadlessOptions{}, record_);
        app_.emplace(startup::assemble_shell(make_builder(kKey, "bridge"),
                                             tests::program_context_with_frontend(kOwnPage), services));
        const auto created = create_window(app_->handle(), app_->manager().config.application.windows.at(0));
        ASSERT_TRUE(std::holds_alternative<WindowId>(created));
        window_ = std::get<WindowId>(created);
        app_->handle().state<ChannelDataState>()->data->with([](auto& waiting) { waiting[7] = {{"x", 1}}; });
    }

    std::shared_ptr<headless::HeadlessRecord> record_ = std::make_shared<headless::HeadlessRecord>();
    std::optional<Application> app_;
    WindowId window_ = 0;
};

// Captures stderr around the single call. Ignored rows then check their one diagnostic, and
// answered rows check that there is none. Scripts are read from the headless record's first
// window.
TEST_P(PageBridgeTable, AnswersOrIgnoresTheMessage) {
    testing::internal::CaptureStderr();
    receive_page_message(app_->handle(), PageMessage{window_, GetParam().page, GetParam().body});
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    const std::vector<std::string>& scripts = record_->windows.at(0).evaluated_scripts;
    if (GetParam().answer) {
        EXPECT_EQ(scripts, std::vector<std::string>{*GetParam().answer});
        EXPECT_EQ(diagnostics, "");
    } else {
        EXPECT_EQ(scripts, std::vector<std::string>{});
        EXPECT_TRUE(diagnostics.starts_with("usher: ignored a page message: ")) << diagnostics;
        EXPECT_EQ(diagnostics.find(kKey), std::string::npos) << "the key was written out";
    }
}

// Same length as kKey and differs only in its first character, so only content tells it apart;
// ShortKey covers a key of another length.
const std::string kWrongKey = "1123456789abcdefghij";

// A plugin command is refused by ACL even from the own page. A bare command from the own page
// reaches lookup and is not found, but from a remote page it is refused by ACL. The channel fetch
// is answered even from a remote page: id 7 settles callback 11 with the stored value, and id 8
// settles error 12. The last five rows are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, PageBridgeTable,
    testing::Values(
        BridgeCase{"ModuleCommand", kOwnPage, message("plugin:window|title", "{}", kKey),
                   R"(window.__USHER_INTERNALS__.settle(12, "Command plugin:window|title not allowed by ACL"))"},
        BridgeCase{"BareCommandFromOwnPage", kOwnPage, message("greet", "{}", kKey),
                   R"(window.__USHER_INTERNALS__.settle(12, "Command greet not found"))"},
        BridgeCase{"BareCommandFromRemotePage", kRemotePage, message("greet", "{}", kKey),
                   R"(window.__USHER_INTERNALS__.settle(12, "Command greet not allowed by ACL"))"},
        BridgeCase{"ChannelFetch", kRemotePage, message("plugin:__USHER_CHANNEL__|fetch", R"({"id":7})", kKey),
                   R"(window.__USHER_INTERNALS__.settle(11, {"x":1}))"},
        BridgeCase{"ChannelFetchOfNothing", kOwnPage, message("plugin:__USHER_CHANNEL__|fetch", R"({"id":8})", kKey),
                   R"(window.__USHER_INTERNALS__.settle(12, "data not found"))"},
        BridgeCase{"WrongKey", kOwnPage, message("plugin:window|title", "{}", kWrongKey), std::nullopt},
        BridgeCase{"NoKey", kOwnPage, message("plugin:window|title", "{}", std::nullopt), std::nullopt},
        BridgeCase{"ShortKey", kOwnPage, message("greet", "{}", std::string("0123")), std::nullopt},
        BridgeCase{"NotJson", kOwnPage, "{\"cmd\":", std::nullopt},
        BridgeCase{"DuplicateField", kOwnPage,
                   R"({"cmd":"greet","cmd":"plugin:window|title","callback":1,"error":2,"payload":{},"invokeKey":")" +
                       std::string(kKey) + "\"}",
                   std::nullopt}),
    [](const testing::TestParamInfo<BridgeCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velmo::shell::bridge
