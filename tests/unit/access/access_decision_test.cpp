/*
 * Checks decide_page_call, which sorts a page's command call into one AccessDecision alternative:
 * wrong invoke key, application handler, module, channel fetch, or a refusal with its message. A
 * fixture holds an access authority and a remote frontend. Each test adjusts the authority's
 * grants, denials or guard flag, then runs a table of calls and compares each result with its
 * expected decision. Together the cases show which pages count as the program's own. A page is its
 * own when it has the frontend's scheme, host and port, or the shell's own scheme or http host.
 * Path, query and fragment make no difference.
 */
#include "shell/access/access_decision.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/url/url.h"
#include "shell/fixed_names.h"

namespace velmo::shell {
namespace {

// The key every well-formed call presents; cases that change its last character or add one more
// must fail on the key before any command check.
constexpr std::string_view kKey = "rG8!h/2Qz@vT0w.Yb1xP";
// Same scheme, host and port as the fixture's frontend, so calls from it count as own-page calls.
constexpr std::string_view kOwnPage = "https://velmo.quorbell.test/app/index.html";
// A page on another host, used for the remote-page cases.
constexpr std::string_view kRemotePage = "https://elsewhere.example/app/";

// std::get throws std::bad_variant_access when parse yields its non-Url alternative, so only
// addresses that parse belong here.
context::FrontendLocation remote_frontend(std::string_view address) {
    return context::RemoteAddress{std::get<platform::Url>(platform::Url::parse(address))};
}

// Names the decision's alternative for failure output, so a mismatched row shows both kinds side
// by side.
std::string describe(const AccessDecision& decision) {
    return std::visit(
        [](const auto& kind) -> std::string {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, WrongInvokeKey>) {
                return "WrongInvokeKey";
            } else if constexpr (std::is_same_v<Kind, ToApplicationHandler>) {
                return "ToApplicationHandler";
            } else if constexpr (std::is_same_v<Kind, ToModule>) {
                return "ToModule";
            } else if constexpr (std::is_same_v<Kind, ChannelFetch>) {
                return "ChannelFetch";
            } else {
                // The remaining alternative carries a message, printed in braces so two refusals
                // with different texts read apart.
                return "Refused{" + kind.message + "}";
            }
        },
        decision);
}

// One row of a decision table: the key the call presents, the command, the calling page and the
// decision it must produce; name labels the row in failures.
struct CallCase {
    std::string_view name;
    std::string_view invoke_key;
    std::string_view command;
    std::string_view page_address;
    AccessDecision expected;
};

// Every test starts from a fresh make_access_authority result, which the first test shows grants
// no module command, and a frontend fixed at one remote address.
class AccessDecisionTest : public ::testing::Test {
protected:
    context::AccessAuthority authority = context::make_access_authority();
    const context::FrontendLocation frontend = remote_frontend("https://velmo.quorbell.test/app/");

    // kKey is passed as the expected key, so a row's invoke_key is compared against it; EXPECT
    // rather than ASSERT keeps checking later rows after a mismatch.
    void expect_decisions(const std::vector<CallCase>& cases) const {
        for (const CallCase& call : cases) {
            const AccessDecision decision = decide_page_call(
                authority, frontend,
                PageCall{call.invoke_key, kKey, call.command, call.page_address});
            EXPECT_EQ(decision, call.expected)
                << call.name << ": got " << describe(decision) << ", expected " << describe(call.expected);
        }
    }
};

// Default authority: module commands are refused from every page, bare commands reach the
// application handler only from own pages, and the channel fetch command passes from any page. A
// wrong, empty or longer key gives WrongInvokeKey even for commands that would otherwise be
// refused, so the key is checked first.
TEST_F(AccessDecisionTest, EmptyTableRefusesEveryModuleCommand) {
    expect_decisions({
        {"module command, own page", kKey, "plugin:window|is_visible", kOwnPage,
         Refused{"Command plugin:window|is_visible not allowed by ACL"}},
        {"default-set command, own page", kKey, "plugin:app|version", kOwnPage,
         Refused{"Command plugin:app|version not allowed by ACL"}},
        {"module command, remote page", kKey, "plugin:tray|set_icon", kRemotePage,
         Refused{"Command plugin:tray|set_icon not allowed by ACL"}},
        {"bare command, own page", kKey, "greet", kOwnPage, ToApplicationHandler{}},
        {"bare command, own page on another path", kKey, "greet",
         "https://velmo.quorbell.test/other?x=1#y", ToApplicationHandler{}},
        {"bare command, shell's own scheme", kKey, "greet", "usher://localhost/index.html",
         ToApplicationHandler{}},
        {"bare command, shell's own http page", kKey, "greet", "http://usher.localhost/",
         ToApplicationHandler{}},
        {"bare command, remote page", kKey, "greet", kRemotePage,
         Refused{"Command greet not allowed by ACL"}},
        {"bare command, frontend host over http", kKey, "greet", "http://velmo.quorbell.test/app/",
         Refused{"Command greet not allowed by ACL"}},
        {"bare command, frontend host on another port", kKey, "greet",
         "https://velmo.quorbell.test:8443/app/", Refused{"Command greet not allowed by ACL"}},
        {"bare command, frontend host as a subdomain", kKey, "greet",
         "https://evil.velmo.quorbell.test/app/", Refused{"Command greet not allowed by ACL"}},
        {"bare command, page address that does not parse", kKey, "greet", "not an address",
         Refused{"Command greet not allowed by ACL"}},
        {"channel fetch, own page", kKey, kChannelFetchCommand, kOwnPage, ChannelFetch{}},
        {"channel fetch, remote page", kKey, kChannelFetchCommand, kRemotePage, ChannelFetch{}},
        {"wrong invoke key", "rG8!h/2Qz@vT0w.Yb1xQ", "plugin:window|title", kOwnPage, WrongInvokeKey{}},
        {"wrong invoke key on a bare command", "", "greet", kOwnPage, WrongInvokeKey{}},
        {"invoke key with a longer tail", "rG8!h/2Qz@vT0w.Yb1xPP", kChannelFetchCommand, kOwnPage,
         WrongInvokeKey{}},
    });
}

// With app_commands_guarded set, bare commands need a grant even from own pages; the channel fetch
// command still passes.
TEST_F(AccessDecisionTest, GuardedAppCommandsNeedAGrantFromOwnPagesToo) {
    authority.app_commands_guarded = true;
    expect_decisions({
        {"bare command, own page", kKey, "greet", kOwnPage, Refused{"Command greet not allowed by ACL"}},
        {"channel fetch", kKey, kChannelFetchCommand, kOwnPage, ChannelFetch{}},
    });
}

// An own_pages grant covers only own pages, and a remote_origins grant covers pages with that
// origin whatever their path. A grant lets a guarded bare command reach the application handler. A
// denial for the partner origin removes only that origin, so own pages keep the grant.
TEST_F(AccessDecisionTest, GrantsApplyToTheirPagesAndDenialsOutweighThem) {
    const context::CommandGrant own{.own_pages = true, .remote_origins = {}};
    const context::CommandGrant partner{.own_pages = false, .remote_origins = {"https://partner.example"}};
    authority.allowed_commands.insert("plugin:window|title", {own});
    authority.allowed_commands.insert("plugin:event|listen", {own, partner});
    authority.allowed_commands.insert("greet", {partner});
    authority.allowed_commands.insert("plugin:path|join", {own, partner});
    authority.denied_commands.insert("plugin:path|join", {partner});
    authority.app_commands_guarded = true;
    expect_decisions({
        {"granted to own pages", kKey, "plugin:window|title", kOwnPage, ToModule{}},
        {"own-page grant, remote page", kKey, "plugin:window|title", "https://partner.example/",
         Refused{"Command plugin:window|title not allowed by ACL"}},
        {"granted to a remote origin", kKey, "plugin:event|listen", "https://partner.example/p", ToModule{}},
        {"remote grant, other remote page", kKey, "plugin:event|listen", kRemotePage,
         Refused{"Command plugin:event|listen not allowed by ACL"}},
        {"bare command granted to a remote origin", kKey, "greet", "https://partner.example/",
         ToApplicationHandler{}},
        {"guarded bare command without a grant for own pages", kKey, "greet", kOwnPage,
         Refused{"Command greet not allowed by ACL"}},
        {"denied for the remote origin", kKey, "plugin:path|join", "https://partner.example/",
         Refused{"Command plugin:path|join not allowed by ACL"}},
        {"denial for others leaves own pages granted", kKey, "plugin:path|join", kOwnPage, ToModule{}},
    });
}

// With a local folder frontend only the shell's own scheme counts as own, so the address that was
// own under the remote frontend is now refused.
TEST(AccessDecision, WithoutARemoteFrontendOnlyTheShellsOwnPagesAreTheApplications) {
    const context::AccessAuthority authority = context::make_access_authority();
    const context::FrontendLocation local = context::LocalFolder{"dist"};
    const auto decide = [&](std::string_view page) {
        return decide_page_call(authority, local, PageCall{kKey, kKey, "greet", page});
    };
    EXPECT_EQ(decide("usher://localhost/"), AccessDecision{ToApplicationHandler{}});
    EXPECT_EQ(decide(kOwnPage), AccessDecision{Refused{"Command greet not allowed by ACL"}});
}

}  // namespace
}  // namespace velmo::shell
