/*
 * Ties an event loop, a shared manager and a setup step into one application. It hands out an
 * AppHandle through which callers add and initialise command modules and ask the loop to exit. The
 * handle holds the runtime handle, a share of the manager and a record of the thread that built
 * the application. The event loop and the setup step can each be taken out once. On destruction
 * the modules are taken out of the manager and released while this application still holds its
 * share.
 */
#include "shell/app/application.h"

#include <utility>

#include "shell/app/command_module.h"
#include "shell/app/manager.h"

namespace velmo::shell {

namespace {

// The lookup captures the manager by reference, so it must not outlive it; it is only passed
// straight on to the module store.
PluginSettingsLookup plugin_settings(const Manager& manager) {
    return [&manager](std::string_view module_name) { return plugin_settings_of(manager, module_name); };
}

}  // namespace

AppHandle::AppHandle(RuntimeHandle runtime, std::shared_ptr<Manager> manager,
                     std::shared_ptr<Locked<EventLoopRecord>> loop_record)
    : runtime_(std::move(runtime)), manager_(std::move(manager)), loop_record_(std::move(loop_record)) {}

std::optional<ShellError> AppHandle::add_module(CommandModule module) const {
    return manager_->modules.add(std::move(module), *this, plugin_settings(*manager_));
}

std::optional<ShellError> AppHandle::initialise_modules() const {
    return manager_->modules.initialise_all(*this, plugin_settings(*manager_));
}

// The exit is sent to the loop as a message and is not carried out here.
void AppHandle::request_exit(std::int32_t code) const { runtime_.send(ExitRequestMessage{code}); }

// The loop record stores the id of the thread that runs this constructor.
Application::Application(EventLoop runtime, std::shared_ptr<Manager> manager, SetupStep setup)
    : handle_(runtime.handle(), std::move(manager),
              std::make_shared<Locked<EventLoopRecord>>(EventLoopRecord{std::this_thread::get_id()})),
      runtime_(std::move(runtime)),
      setup_(std::move(setup)) {}

Application::~Application() {
    if (!handle_.has_manager()) return;  // moved from
    // Released here, while this application's own share keeps the manager
    // (and the store the modules came from) alive.
    const std::vector<CommandModule> released = handle_.manager().modules.take_all();
}

// Moving out of an optional leaves it holding a moved-from value, so reset() empties it; a second
// call then returns nullopt.
std::optional<EventLoop> Application::take_runtime() {
    std::optional<EventLoop> taken = std::move(runtime_);
    runtime_.reset();
    return taken;
}

// The same single-use rule applies to the setup step.
std::optional<SetupStep> Application::take_setup_step() {
    std::optional<SetupStep> taken = std::move(setup_);
    setup_.reset();
    return taken;
}

}  // namespace velmo::shell
