#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "context/config/frontend_location.h"
#include "context/permissions/access_authority.h"

namespace velmo::shell {

// One command call of a page, as the page bridge received it.
struct PageCall {
    std::string_view invoke_key;           // the key the message carries
    std::string_view expected_invoke_key;  // this run's key
    std::string_view command;              // "plugin:<module>|<name>", or a bare name
    std::string_view page_address;         // address of the calling page
};

// The message is not from the bridge script: it goes no further, unanswered.
struct WrongInvokeKey {
    bool operator==(const WrongInvokeKey&) const = default;
};
// A bare command for the application's own command handler.
struct ToApplicationHandler {
    bool operator==(const ToApplicationHandler&) const = default;
};
// A granted "plugin:" command for its command module.
struct ToModule {
    bool operator==(const ToModule&) const = default;
};
// The shell's channel-data fetch, which needs no grant.
struct ChannelFetch {
    bool operator==(const ChannelFetch&) const = default;
};
// Refused; the call fails with `message`.
struct Refused {
    std::string message;
    bool operator==(const Refused&) const = default;
};

using AccessDecision = std::variant<WrongInvokeKey, ToApplicationHandler, ToModule, ChannelFetch, Refused>;

// Decides where a page's call goes. The caller holds the shell's lock over
// `authority` for the duration.
AccessDecision decide_page_call(const context::AccessAuthority& authority,
                                const context::FrontendLocation& frontend, const PageCall& call);

}  // namespace velmo::shell
