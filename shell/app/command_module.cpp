/*
 * Builds, initialises and serves a command module. build refuses reserved names. initialise takes
 * the module's settings, renews its handle share, runs the one-time setup step and publishes its
 * protocols to the manager. read_no_settings and setup_without_settings wrap a setup step that
 * accepts only null settings.
 */
#include "shell/app/command_module.h"

#include <utility>

#include "shell/app/application.h"
#include "shell/fixed_names.h"
#include "shell/app/manager.h"
#include "shell/shell_panic.h"

namespace velmo::shell {

CommandModule CommandModule::build(ModuleParts parts) {
    // Both names are refused with a panic instead of an error value, so a module with either name
    // is never built.
    if (parts.name == "core" || parts.name == kShellName) {
        shell_panic("valid plugin: plugin names cannot be \"core\" or \"" + std::string(kShellName) +
                    "\", got \"" + parts.name + "\"");
    }
    return CommandModule(std::move(parts));
}

CommandModule::CommandModule(ModuleParts parts) : parts_(std::move(parts)) {}
CommandModule::CommandModule(CommandModule&&) noexcept = default;
CommandModule& CommandModule::operator=(CommandModule&&) noexcept = default;
CommandModule::~CommandModule() = default;

std::optional<ShellError> CommandModule::initialise(const AppHandle& handle,
                                                    const PluginSettingsLookup& plugins) {
    // With no lookup, the settings are null, which a settings-free setup step accepts.
    settings_ = plugins ? plugins(parts_.name) : nlohmann::json(nullptr);
    handle_ = std::make_unique<AppHandle>(handle);
    if (parts_.setup) {
        // The step is moved out and reset before it runs, so a later initialise skips it even if
        // this run failed.
        const ModuleSetupStep step = std::move(*parts_.setup);
        parts_.setup.reset();
        if (auto failure = step(handle, settings_)) {
            return ShellError::module_initialisation(parts_.name, std::move(*failure));
        }
    }
    if (!custom_protocols_.empty()) {
        // Schemes that the manager already holds are overwritten by the module's own protocols of
        // the same name.
        handle.manager().page.custom_protocols.with([&](auto& protocols) {
            for (auto& [scheme, protocol] : custom_protocols_) protocols.insert_or_assign(scheme, protocol);
        });
    }
    return std::nullopt;
}

bool CommandModule::handle_command(const Invocation& invocation) const {
    // An empty handler counts as not handling the call, so the shell answers that the command does
    // not exist.
    return parts_.command_handler && parts_.command_handler(invocation);
}

void CommandModule::on_event(const AppHandle& handle, const RunEvent& event) const {
    if (parts_.event_hook) (*parts_.event_hook)(handle, event);
}

// Null and discarded values pass; for any other value it builds a message, for example `true`
// gives "invalid type: boolean `true`, expected unit".
std::optional<std::string> read_no_settings(const nlohmann::json& settings) {
    using Type = nlohmann::json::value_t;
    std::string found;
    switch (settings.type()) {
        case Type::null:
        case Type::discarded:
            return std::nullopt;
        case Type::boolean:
            found = "boolean `" + settings.dump() + "`";
            break;
        case Type::number_integer:
        case Type::number_unsigned:
            found = "integer `" + settings.dump() + "`";
            break;
        case Type::number_float:
            found = "floating point `" + settings.dump() + "`";
            break;
        case Type::string:
            // dump() already quotes a string, so no backticks are added here: "x" gives `string
            // "x"`.
            found = "string " + settings.dump();
            break;
        case Type::array:
        case Type::binary:
            found = "sequence";
            break;
        case Type::object:
            found = "map";
            break;
    }
    return "invalid type: " + found + ", expected unit";
}

ModuleSetupStep setup_without_settings(std::string module_name,
                                       std::function<std::optional<std::string>(const AppHandle&)> step) {
    return [name = std::move(module_name), step = std::move(step)](
               const AppHandle& handle, const nlohmann::json& settings) -> std::optional<std::string> {
        if (auto error = read_no_settings(settings)) {
            return "Error deserializing 'plugins." + name + "' within your Usher configuration: " + *error;
        }
        // An empty step counts as success.
        return step ? step(handle) : std::nullopt;
    };
}

}  // namespace velmo::shell
