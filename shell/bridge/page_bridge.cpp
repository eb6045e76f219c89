/*
 * Carries one page message from raw text to an answer in the page. The message is parsed, its
 * invoke key is checked and the access authority is asked. The call then goes to the application
 * handler, a module or the channel interceptor, or is refused. Each message that passes the key
 * check gets one Invocation, whose responder settles the call in the calling window at most once;
 * messages stopped earlier only get a diagnostic line. Shared manager state (diagnostics, window
 * table, access authority) is reached through its locked wrappers.
 */
#include "shell/bridge/page_bridge.h"

#include <memory>
#include <string>
#include <utility>

#include "shell/access/access_decision.h"
#include "shell/access/refusal_messages.h"
#include "shell/bridge/bridge_answer.h"
#include "shell/bridge/bridge_message.h"
#include "shell/fixed_names.h"
#include "shell/app/manager.h"

namespace velmo::shell::bridge {
namespace {

constexpr std::string_view kModulePrefix = "plugin:";

void report_ignored(Manager& manager, std::string_view why) {
    manager.page_diagnostics.with([&](PageDiagnostics& diagnostics) { diagnostics.report_ignored(why); });
}

// A module command's parts: "plugin:<module>|<name>".
struct ModuleCommand {
    std::string module;
    std::string name;
};

// For "plugin:fs|read" this yields module "fs" and name "read". The split is at the first bar, so
// "plugin:a|b|c" gives name "b|c". A command without the prefix or without a bar is not a module
// command.
std::optional<ModuleCommand> split_module_command(std::string_view command) {
    if (!command.starts_with(kModulePrefix)) return std::nullopt;
    command.remove_prefix(kModulePrefix.size());
    const auto bar = command.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    return ModuleCommand{std::string(command.substr(0, bar)), std::string(command.substr(bar + 1))};
}

// A linear search of the window table under its lock; an id with no entry gives an empty label.
std::string label_of(Manager& manager, WindowId window) {
    return manager.window.windows.with([&](WindowTable& windows) {
        for (const auto& [label, id] : windows) {
            if (id == window) return label;
        }
        return std::string();
    });
}

// Sends the answer of one call to the window's page, on the loop thread
// (every handler answers within the call); only the first answer of a call is
// sent.
std::function<void(InvokeResponse)> responder(const AppHandle& app, WindowId window, std::string label,
                                              const BridgeMessage& message) {
    // Every copy of the returned function shares this flag, so a second respond through any copy
    // does nothing.
    auto answered = std::make_shared<bool>(false);
    return [app, window, label = std::move(label), command = message.command, callback = message.callback_id,
            error = message.error_id, answered](InvokeResponse response) {
        if (*answered) return;
        *answered = true;
        Manager& manager = app.manager();
        // The optional command responder sees each answer before the settle script is sent.
        if (manager.page.command_responder) (*manager.page.command_responder)(label, command, response);
        // ok picks the callback id and otherwise the error id, matching success_answer and
        // failure_answer.
        const BridgeAnswer answer{response.ok ? callback : error, std::move(response.value)};
        app.runtime().backend().evaluate_script(window, settle_script(answer));
    };
}

AccessDecision decide(Manager& manager, const BridgeMessage& message, std::string_view page_address) {
    // When the build config gives no frontend location, a default LocalFolder is passed to the
    // decision.
    static const context::FrontendLocation kNoFrontend = context::LocalFolder{};
    const context::FrontendLocation& frontend =
        manager.config.build.frontendLocation ? *manager.config.build.frontendLocation : kNoFrontend;
    // This dereferences invoke_key, so the caller must have checked that it is present;
    // receive_page_message does so before calling.
    const PageCall call{*message.invoke_key, manager.invoke_key, message.command, page_address};
    return manager.access_authority.with(
        [&](const context::AccessAuthority& authority) { return decide_page_call(authority, frontend, call); });
}

// Hands the call to a module's handler; an unknown module or command is
// answered as a command that does not exist.
void to_module(Manager& manager, const ModuleCommand& target, const Invocation& call, std::string_view whole) {
    // false means no module handler took the call. whole is the full command text, so the
    // not-found message names what the page sent.
    if (!manager.modules.handle_command(target.module, call)) {
        call.respond(InvokeResponse::failure(command_not_found_message(whole)));
    }
}

}  // namespace

void receive_page_message(const AppHandle& app, PageMessage message) {
    Manager& manager = app.manager();
    ParsedBridgeMessage parsed = parse_bridge_message(message.body);
    if (const auto* malformed = std::get_if<MalformedBridgeMessage>(&parsed)) {
        report_ignored(manager, malformed->reason);
        return;
    }
    BridgeMessage& call = std::get<BridgeMessage>(parsed);
    // This check must come before decide, which dereferences the key.
    if (!call.invoke_key) {
        report_ignored(manager, "it carries no invoke key");
        return;
    }
    const AccessDecision decision = decide(manager, call, message.page_address);
    // Only a wrong key stops the call unanswered; every other decision leads to an answer below.
    if (std::holds_alternative<WrongInvokeKey>(decision)) {
        report_ignored(manager, "its invoke key is not this run's");
        return;
    }

    std::string label = label_of(manager, message.window);
    Invocation invocation{call.command, std::move(call.payload), label,
                          responder(app, message.window, label, call)};
    // A refusal settles the error id with the refusal text.
    if (const auto* refused = std::get_if<Refused>(&decision)) {
        invocation.respond(InvokeResponse::failure(refused->message));
    } else if (std::holds_alternative<ToApplicationHandler>(decision)) {
        const CommandHandler& handler = manager.page.command_handler;
        // A missing handler and a handler that returns false both get the not-found answer.
        if (!handler || !handler(invocation)) {
            invocation.respond(InvokeResponse::failure(command_not_found_message(call.command)));
        }
    } else if (const auto target = split_module_command(call.command)) {
        // From here on the invocation carries only the part after the bar, while to_module still
        // gets the full command for its error text.
        invocation.command = target->name;
        // Only a ChannelFetch decision may reach the interceptor; if it returns false, the call
        // falls through to its module like any other.
        const bool intercepted = std::holds_alternative<ChannelFetch>(decision) && manager.channel_interceptor &&
                                 (*manager.channel_interceptor)(invocation);
        if (!intercepted) to_module(manager, *target, invocation, call.command);
    } else {
        // A command that is not refused, not the application's and not a plugin command gets the
        // not-found answer.
        invocation.respond(InvokeResponse::failure(command_not_found_message(call.command)));
    }
}

}  // namespace velmo::shell::bridge
