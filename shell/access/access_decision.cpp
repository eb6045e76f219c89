/*
 * Routes one page call. The invoke key is checked first; then the page is classed as the
 * application's own or not, and the grant tables and the command's prefix choose among five
 * outcomes. The order of the checks matters. A bare command from an application page skips the
 * grant check unless app commands are guarded. The channel fetch is matched before the grant
 * check, so it never needs a grant.
 */
#include "shell/access/access_decision.h"

#include <algorithm>
#include <vector>

#include "shell/access/calling_page.h"
#include "shell/access/constant_time_equal.h"
#include "shell/access/refusal_messages.h"
#include "shell/fixed_names.h"

namespace velmo::shell {
namespace {

constexpr std::string_view kModulePrefix = "plugin:";

// Grants are looked up by the exact command text; a command with no entry matches nothing.
bool any_applies(const context::CommandGrants& table, const PageCall& call, bool application_page) {
    const std::vector<context::CommandGrant>* grants = table.find(call.command);
    return grants != nullptr &&
           std::any_of(grants->begin(), grants->end(), [&](const context::CommandGrant& grant) {
               return grant_applies(grant, call.page_address, application_page);
           });
}

// A denial that applies outweighs any allowance.
bool is_granted(const context::AccessAuthority& authority, const PageCall& call, bool application_page) {
    return !any_applies(authority.denied_commands, call, application_page) &&
           any_applies(authority.allowed_commands, call, application_page);
}

}  // namespace

AccessDecision decide_page_call(const context::AccessAuthority& authority,
                                const context::FrontendLocation& frontend, const PageCall& call) {
    // A call with the wrong key stops here, before any grant table is read.
    if (!constant_time_equal(call.invoke_key, call.expected_invoke_key)) {
        return WrongInvokeKey{};
    }
    const bool application_page = is_application_page(call.page_address, frontend);
    const bool granted = is_granted(authority, call, application_page);
    // "plugin:fs|read" is for a module, while "open" is bare and goes to the application handler.
    const bool bare = !call.command.starts_with(kModulePrefix);

    // With guarding off, a bare command from an application page reaches the handler even when no
    // allowance exists.
    if (bare && application_page && !authority.app_commands_guarded) {
        return ToApplicationHandler{};
    }
    if (call.command == kChannelFetchCommand) {
        return ChannelFetch{};
    }
    // This refusal covers both a missing allowance and a matching denial.
    if (!granted) {
        return Refused{command_not_allowed_message(call.command)};
    }
    if (bare) {
        return ToApplicationHandler{};
    }
    return ToModule{};
}

}  // namespace velmo::shell
