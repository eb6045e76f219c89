#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/app/hooks.h"
#include "shell/app/invocation.h"
#include "shell/loop/run_event.h"
#include "shell/shell_error.h"

namespace velmo::shell {

class AppHandle;

// A module's setup step: gets the module's settings (null when it has none)
// and returns the failure's text, or nothing on success.
using ModuleSetupStep =
    std::function<std::optional<std::string>(const AppHandle&, const nlohmann::json& settings)>;

// Sees every event of the run.
using ModuleEventHook = std::function<void(const AppHandle&, const RunEvent&)>;

// Finds a module's entry in the configuration's `plugins`: a copy of its
// value, or null when there is none.
using PluginSettingsLookup = std::function<nlohmann::json(std::string_view module_name)>;

// What a command module is built from.
struct ModuleParts {
    std::string name;
    // Added to every page the shell prepares, in module order.
    std::optional<std::string> page_script;
    CommandHandler command_handler;
    // Runs once, when the module is first initialised.
    std::optional<ModuleSetupStep> setup;
    std::optional<ModuleEventHook> event_hook;
};

// A command module of the shell: a named group of commands with its page
// script, setup step and event hook.
class CommandModule {
public:
    // Refuses the reserved names "core" and the shell's own name with the
    // panic "valid plugin: <reason>".
    static CommandModule build(ModuleParts parts);

    CommandModule(CommandModule&&) noexcept;
    CommandModule& operator=(CommandModule&&) noexcept;
    ~CommandModule();

    const std::string& name() const { return parts_.name; }
    const std::optional<std::string>& page_script() const { return parts_.page_script; }
    bool has_setup_step() const { return parts_.setup.has_value(); }
    // The settings the module got at its last initialisation.
    const nlohmann::json& settings() const { return settings_; }
    // The share of the application handle from the last initialisation.
    const AppHandle* app_handle() const { return handle_.get(); }

    // Initialises the module: takes its `plugins` entry, keeps (renews) its
    // share of the application handle, runs the setup step if it still has
    // one (taken out first, so it runs at most once), then hands its custom
    // protocols to the manager.
    std::optional<ShellError> initialise(const AppHandle& handle, const PluginSettingsLookup& plugins);

    // Hands a call of one of the module's commands to its handler.
    bool handle_command(const Invocation& invocation) const;

    void on_event(const AppHandle& handle, const RunEvent& event) const;

private:
    explicit CommandModule(ModuleParts parts);

    ModuleParts parts_;
    nlohmann::json settings_;
    std::unique_ptr<AppHandle> handle_;
    std::map<std::string, CustomProtocol> custom_protocols_;
};

// The setup step of a module that takes no settings: any value but null fails
// with "Error deserializing 'plugins.<name>' within your Usher configuration:
// " and the reader's error; then `step` runs.
ModuleSetupStep setup_without_settings(std::string module_name,
                                       std::function<std::optional<std::string>(const AppHandle&)> step);

// The reader's error for a settings value that is not null, or nothing.
std::optional<std::string> read_no_settings(const nlohmann::json& settings);

}  // namespace velmo::shell
