/*
 * Supplies the builder's defaults: a setup step that succeeds without doing anything, a handler
 * that reports every command as not handled, and an empty state store. make_builder moves in this
 * run's invoke key and page bridge script.
 */
#include "shell/app/builder.h"

#include <utility>

namespace velmo::shell {

SetupStep setup_that_does_nothing() {
    return [](Application&) -> std::optional<std::string> { return std::nullopt; };
}

CommandHandler handler_that_takes_no_command() {
    return [](const Invocation&) { return false; };
}

ShellBuilder make_builder(std::string invoke_key, std::string page_bridge_script) {
    ShellBuilder builder;
    builder.invoke_key = std::move(invoke_key);
    builder.page_bridge_script = std::move(page_bridge_script);
    builder.setup = setup_that_does_nothing();
    builder.command_handler = handler_that_takes_no_command();
    builder.states = std::make_shared<StateStore>();
    return builder;
}

}  // namespace velmo::shell
