#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app/command_module.h"
#include "shell/locked.h"

namespace velmo::shell {

// The shell's command modules in their order.
class ModuleStore {
public:
    ModuleStore() = default;
    explicit ModuleStore(std::vector<CommandModule> modules) : modules_(std::move(modules)) {}

    // Initialises `module` under the store's lock and, when that succeeds,
    // stores it at the end (a stored module of the same name is removed
    // first). On failure the module is released and the store is unchanged.
    std::optional<ShellError> add(CommandModule module, const AppHandle& handle,
                                  const PluginSettingsLookup& plugins);

    // Initialises every stored module in store order; the first failure stops
    // the walk and is returned.
    std::optional<ShellError> initialise_all(const AppHandle& handle, const PluginSettingsLookup& plugins);

    std::vector<std::string> names();

    // Empties the store, even when its lock is poisoned, and hands its modules
    // to the caller, who releases them outside the lock.
    std::vector<CommandModule> take_all();

    // The page scripts of the modules that have one, in module order.
    std::vector<std::string> page_scripts();

    // Hands a command call to the named module's handler; false when there is
    // no such module or it did not take the command.
    bool handle_command(std::string_view module_name, const Invocation& invocation);

    // Shows `event` to every module's event hook, in module order.
    void on_event(const AppHandle& handle, const RunEvent& event);

    // Runs `visit` for each module under the lock (for inspection).
    void for_each(const std::function<void(const CommandModule&)>& visit);

private:
    Locked<std::vector<CommandModule>> modules_;
};

}  // namespace velmo::shell
