/*
 * Keeps the command modules in order behind one lock, and every operation works inside
 * modules_.with. add and initialise_all run each module's initialise while the lock is held. The
 * queries and the dispatch walk the list under the lock as well. take_all empties it so that the
 * modules can be released elsewhere.
 */
#include "shell/app/module_store.h"

#include <algorithm>
#include <utility>

namespace velmo::shell {

std::optional<ShellError> ModuleStore::add(CommandModule module, const AppHandle& handle,
                                           const PluginSettingsLookup& plugins) {
    return modules_.with([&](std::vector<CommandModule>& modules) -> std::optional<ShellError> {
        // Initialisation runs before anything is removed, so a failing module leaves an older one
        // of the same name in place.
        if (auto failure = module.initialise(handle, plugins)) return failure;
        // The new module goes to the end, even when it replaces one that sat earlier in the order.
        std::erase_if(modules, [&](const CommandModule& stored) { return stored.name() == module.name(); });
        modules.push_back(std::move(module));
        return std::nullopt;
    });
}

std::optional<ShellError> ModuleStore::initialise_all(const AppHandle& handle,
                                                      const PluginSettingsLookup& plugins) {
    return modules_.with([&](std::vector<CommandModule>& modules) -> std::optional<ShellError> {
        for (CommandModule& module : modules) {
            // Modules before a failing one stay initialised; the ones after it are not touched on
            // this pass.
            if (auto failure = module.initialise(handle, plugins)) return failure;
        }
        return std::nullopt;
    });
}

std::vector<CommandModule> ModuleStore::take_all() {
    // This breaks the cycle between the modules and the manager, whose handles each module holds.
    return modules_.take_for_teardown();
}

std::vector<std::string> ModuleStore::names() {
    return modules_.with([](std::vector<CommandModule>& modules) {
        std::vector<std::string> names;
        for (const CommandModule& module : modules) names.push_back(module.name());
        return names;
    });
}

std::vector<std::string> ModuleStore::page_scripts() {
    return modules_.with([](std::vector<CommandModule>& modules) {
        std::vector<std::string> scripts;
        for (const CommandModule& module : modules) {
            if (module.page_script()) scripts.push_back(*module.page_script());
        }
        return scripts;
    });
}

bool ModuleStore::handle_command(std::string_view module_name, const Invocation& invocation) {
    return modules_.with([&](std::vector<CommandModule>& modules) {
        const auto found = std::find_if(modules.begin(), modules.end(),
                                        [&](const CommandModule& m) { return m.name() == module_name; });
        // Only the first module with that name is asked; a missing module and a refused command
        // both give false.
        return found != modules.end() && found->handle_command(invocation);
    });
}

void ModuleStore::on_event(const AppHandle& handle, const RunEvent& event) {
    modules_.with([&](std::vector<CommandModule>& modules) {
        for (const CommandModule& module : modules) module.on_event(handle, event);
    });
}

void ModuleStore::for_each(const std::function<void(const CommandModule&)>& visit) {
    modules_.with([&](std::vector<CommandModule>& modules) {
        for (const CommandModule& module : modules) visit(module);
    });
}

}  // namespace velmo::shell
