// A page's call from the bridge message to the access decision. The input is
// the calling page's address, a line break, then the message text as the page
// posts it (its invokeKey field is the key the call carries). A message that
// parses is decided against the authority and frontend location the program
// builds, with a fixed key standing for this run's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "context/config/make_app_config.h"
#include "context/frontend_url.h"
#include "context/permissions/access_authority.h"
#include "fuzz/fuzz_require.h"
#include "platform/url/url.h"
#include "shell/access/access_decision.h"
#include "shell/bridge/bridge_answer.h"
#include "shell/bridge/bridge_message.h"
#include "shell/fixed_names.h"

namespace {

using velmo::fuzz::require;
namespace shell = velmo::shell;

constexpr std::string_view kRunKey = "rr5(Ltq2IgAnyQ8-{mi@";
constexpr std::string_view kModulePrefix = "plugin:";

struct Origin {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> origin_of(std::string_view address) {
    const auto parsed = velmo::platform::Url::parse(address);
    const auto* url = std::get_if<velmo::platform::Url>(&parsed);
    if (url == nullptr) return std::nullopt;
    return Origin{url->scheme(), url->host(), url->port_or_default()};
}

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The origin of an address of the plainest form, read by hand:
// http, https or usher, "://", dot-separated lowercase words, an optional port
// of up to five digits, then nothing or a path of letters, digits and "/._-".
// Nothing for any other text, which is left to the address parser alone.
std::optional<Origin> plain_origin(std::string_view address) {
    const std::size_t separator = address.find("://");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = address.substr(0, separator);
    std::optional<std::uint16_t> default_port;
    if (scheme == "http") default_port = 80;
    else if (scheme == "https") default_port = 443;
    else if (scheme != "usher") return std::nullopt;

    const std::string_view rest = address.substr(separator + 3);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view path = rest.substr(authority.size());
    if (!std::all_of(path.begin(), path.end(), [](char c) {
            return is_lower_letter(c) || is_digit(c) || (c >= 'A' && c <= 'Z') || c == '/' || c == '.' || c == '_' ||
                   c == '-';
        })) {
        return std::nullopt;
    }
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    for (std::size_t i = 0; i <= host.size(); ++i) {
        const bool end = i == host.size() || host[i] == '.';
        if (end && (i == 0 || host[i - 1] == '.')) return std::nullopt;  // an empty word
        if (!end && !is_lower_letter(host[i])) return std::nullopt;
    }
    std::optional<std::uint16_t> port = default_port;
    if (colon != std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), is_digit)) {
            return std::nullopt;
        }
        const unsigned long value = std::stoul(std::string(digits));
        if (value > 65535) return std::nullopt;
        port = static_cast<std::uint16_t>(value);
    }
    return Origin{std::string(scheme), std::string(host), port};
}

// The application's own pages: the frontend's scheme, host and port, or one
// of the pages the shell serves itself.
bool is_own_page(std::string_view page_address) {
    static const Origin frontend = *origin_of(VELMO_FRONTEND_URL);
    static const Origin shell_scheme{"usher", "localhost", std::nullopt};
    static const Origin shell_http{"http", "usher.localhost", 80};
    auto page = origin_of(page_address);
    if (const auto plain = plain_origin(page_address)) {
        require(page == plain, "a plain address has the scheme, host and port it spells", page_address);
    }
    return page && (*page == frontend || *page == shell_scheme || *page == shell_http);
}

std::string refusal(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

// A refused call is settled through its error id with the refusal as a
// JSON string.
void check_failure_answer(const shell::bridge::BridgeMessage& message, const std::string& failure) {
    const std::string script = shell::bridge::settle_script(shell::bridge::failure_answer(message, failure));
    const std::string prefix = "window.__USHER_INTERNALS__.settle(" + std::to_string(message.error_id) + ", ";
    require(script.starts_with(prefix) && script.ends_with(")"), "a refusal settles the call's error id", script);
    const auto value = nlohmann::json::parse(script.substr(prefix.size(), script.size() - prefix.size() - 1),
                                             nullptr, false);
    require(value.is_string() && value.get<std::string>() == failure, "a refusal is answered as its text",
            script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmo::context::AccessAuthority authority = velmo::context::make_access_authority();
    static const velmo::context::FrontendLocation frontend =
        *velmo::context::make_app_config(VELMO_FRONTEND_URL).build.frontendLocation;

    const std::string_view input = velmo::fuzz::as_text(data, size);
    const std::size_t line_break = input.find('\n');
    if (line_break == std::string_view::npos) return 0;
    const std::string_view page_address = input.substr(0, line_break);

    const auto parsed = shell::bridge::parse_bridge_message(input.substr(line_break + 1));
    const auto* message = std::get_if<shell::bridge::BridgeMessage>(&parsed);
    if (message == nullptr) return 0;
    const std::string_view command = message->command;
    const std::string_view carried = message->invoke_key ? std::string_view(*message->invoke_key) : "";

    const shell::AccessDecision decision =
        shell::decide_page_call(authority, frontend, {carried, kRunKey, command, page_address});

    if (!message->invoke_key || carried != kRunKey) {
        require(std::holds_alternative<shell::WrongInvokeKey>(decision),
                "a call without this run's key goes no further", carried);
        return 0;
    }
    require(!std::holds_alternative<shell::WrongInvokeKey>(decision), "a call with this run's key is decided");
    require(!std::holds_alternative<shell::ToModule>(decision), "no page is granted a module command",
            command);

    const auto* refused = std::get_if<shell::Refused>(&decision);
    if (refused != nullptr) {
        require(refused->message.find(command) != std::string::npos, "a refusal names the command",
                refused->message);
        check_failure_answer(*message, refused->message);
    }

    if (command == shell::kChannelFetchCommand) {
        require(std::holds_alternative<shell::ChannelFetch>(decision), "the channel fetch needs no grant");
    } else if (command.starts_with(kModulePrefix)) {
        require(refused != nullptr && refused->message == refusal(command),
                "a module command is refused as not allowed", command);
    } else if (is_own_page(page_address)) {
        require(std::holds_alternative<shell::ToApplicationHandler>(decision),
                "a bare command from the application's own page goes to its handler",
                std::string(page_address) + " " + std::string(command));
    } else {
        require(refused != nullptr && refused->message == refusal(command),
                "a bare command from any other page is refused as not allowed",
                std::string(page_address) + " " + std::string(command));
    }
    return 0;
}
