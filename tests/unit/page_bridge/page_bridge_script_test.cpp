/*
 * Checks the page bridge template and how render_page_bridge_script fills it. The embedded bridge
 * text must hold each of four placeholders exactly once, and the embedded IPC-message function
 * must hold none of them. A rendered script must keep no placeholder. It must write the OS name,
 * the fetch command and the key as quoted JSON strings inside JSON.parse, and include the
 * function's text unchanged. Two renders made with different keys from make_invoke_key must differ
 * only where the key appears.
 */
#include "src/page_bridge_script.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "embedded/page_bridge_js.h"
#include "src/invoke_key.h"

namespace velmo::startup {
namespace {

// The "__RAW_" mark receives the function's text as it is, while the "__TEMPLATE_" marks receive
// values written as JSON.parse of a quoted string, as the rendering test below expects.
constexpr std::array<std::string_view, 4> kPlaceholders = {
    "__RAW_process_ipc_message_fn__",
    "__TEMPLATE_os_name__",
    "__TEMPLATE_fetch_channel_data_command__",
    "__TEMPLATE_invoke_key__",
};

// Counts matches that do not overlap, because each search restarts just past the previous match:
// "aaaa" with needle "aa" gives 2, not 3.
std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

TEST(PageBridgeTemplate, HoldsEachPlaceholderOnceAndTheFunctionNone) {
    for (const std::string_view placeholder : kPlaceholders) {
        // Exactly once in the template means one substitution per mark. No mark in the function
        // text means that inserting the function adds no mark that another replacement could then
        // hit.
        EXPECT_EQ(count_of(shell::js::k_bridge_js, placeholder), 1u) << placeholder;
        EXPECT_EQ(count_of(shell::js::k_process_ipc_message_js, placeholder), 0u) << placeholder;
    }
}

TEST(PageBridgeScript, ReplacesEveryPlaceholder) {
    const std::string script =
        render_page_bridge_script("HelloWorldHelloWorld", platform::windows_traits());
    for (const std::string_view placeholder : kPlaceholders) {
        EXPECT_EQ(script.find(placeholder), std::string::npos) << placeholder;
    }
}

TEST(PageBridgeScript, WritesTheValuesInTheirForms) {
    const std::string script =
        render_page_bridge_script("HelloWorldHelloWorld", platform::windows_traits());
    EXPECT_NE(script.find(R"(const osName = JSON.parse('"windows"');)"), std::string::npos);
    EXPECT_NE(script.find(
                  R"(const fetchChannelDataCommand = JSON.parse('"plugin:__USHER_CHANNEL__|fetch"');)"),
              std::string::npos);
    EXPECT_NE(script.find(R"(const invokeKey = JSON.parse('"HelloWorldHelloWorld"');)"),
              std::string::npos);
    EXPECT_NE(script.find(shell::js::k_process_ipc_message_js), std::string::npos);
}

TEST(PageBridgeScript, HostTraitsNameThisPlatform) {
    const std::string script = render_page_bridge_script("k", platform::linux_traits());
    EXPECT_NE(script.find(R"(const osName = JSON.parse('"linux"');)"), std::string::npos);
}

TEST(PageBridgeScript, TwoRunsDifferOnlyInTheKey) {
    const std::string first_key = make_invoke_key();
    const std::string second_key = make_invoke_key();
    ASSERT_NE(first_key, second_key);
    const std::string first = render_page_bridge_script(first_key, platform::windows_traits());
    const std::string second = render_page_bridge_script(second_key, platform::windows_traits());
    EXPECT_NE(first, second);
    std::string first_with_second_key = first;
    const std::size_t at = first_with_second_key.find(first_key);
    ASSERT_NE(at, std::string::npos);
    // The key is swapped only at its first place, so equality holds only if the key appears once
    // and nothing else in the two renders differs.
    first_with_second_key.replace(at, first_key.size(), second_key);
    EXPECT_EQ(first_with_second_key, second);
}

}  // namespace
}  // namespace velmo::startup
