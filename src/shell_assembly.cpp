/*
 * Builds the shell's application from a builder and an application context, taking system facts
 * from AssemblyServices where a test supplies them and from the platform otherwise. A shared
 * manager comes first; its menus give the accelerator hook and its config the web-view install
 * mode. The event loop is then created and wired to the process-wide menu-event slot and to raw
 * input. The application then owns the loop, the manager and the setup, and its handle receives
 * the built-in modules and managed states before every module is initialised; any failure panics.
 */
#include "src/shell_assembly.h"

#include <memory>
#include <utility>

#include "platform/command_line.h"
#include "platform/menu_event_slot.h"
#include "platform/panic.h"
#include "platform/process_facts.h"
#include "shell/app/command_line_split.h"
#include "shell/loop/device_event_filter.h"
#include "shell/loop/fixed_runtime.h"
#include "shell/app/manager.h"
#include "shell/menu/accelerator_hook.h"
#include "shell/modules/builtin_modules.h"
#include "shell/app/process_arguments.h"
#include "src/program_backend.h"

namespace velmo::startup {
namespace {

[[noreturn]] void assembly_failed(const shell::ShellError& error) {
    platform::panic("error while running Velmo: " + error.describe(), platform::kShellAssemblyLocation);
}

void add_or_fail(const shell::AppHandle& app, shell::CommandModule module) {
    // add_module reports a failure as a returned value instead of throwing, so each one is turned
    // into the assembly panic here.
    if (auto failure = app.add_module(std::move(module))) assembly_failed(*failure);
}

std::vector<std::string> process_arguments(const AssemblyServices& services) {
    // Each empty service function falls back to the platform's own query.
    const std::string command_line = services.command_line ? services.command_line() : platform::process_command_line();
    const std::optional<std::string> module_file =
        services.module_file_name ? services.module_file_name() : platform::module_file_name();
    return shell::split_command_line(command_line, module_file);
}

}  // namespace

AssemblyServices default_assembly_services() {
    AssemblyServices services;
    services.backend = program_backend_factory();
    return services;
}

shell::Application assemble_shell(shell::ShellBuilder builder, context::ApplicationContext context,
                                  const AssemblyServices& services) {
    auto manager = std::make_shared<shell::Manager>(std::move(context), builder);
    shell::MessageHook hook = shell::menu_accelerator_hook(manager->menu.menus);

    shell::apply_web_view_install_mode(
        manager->config.bundle.windowsSettings.webViewInstallMode,
        services.executable_path ? services.executable_path() : platform::recorded_executable_path(),
        services.traits);

    shell::EventLoop loop = shell::EventLoop::create(services.backend, std::move(hook), builder.run_on_any_thread, services.spawn);

    // The slot outlives the loop (it is process-wide), so it holds no share of it.
    platform::set_menu_event_handler([runtime = loop.handle().weak()](const std::string& item) {
        // The weak handle lets a menu event that arrives after the loop is gone be dropped instead
        // of reaching freed state.
        if (const auto alive = runtime.lock()) alive->send(shell::MenuEvent{item});
    });
    shell::register_raw_input(builder.device_event_filter);

    shell::Application app(std::move(loop), std::move(manager), std::move(builder.setup));
    const shell::AppHandle& handle = app.handle();

    add_or_fail(handle, shell::path_module(services.traits));
    add_or_fail(handle, shell::event_module(handle.manager().listeners));
    add_or_fail(handle, shell::window_module(services.traits));
    add_or_fail(handle, shell::webview_module());
    add_or_fail(handle, shell::app_module());
    add_or_fail(handle, shell::resources_module());
    add_or_fail(handle, shell::image_module());
    add_or_fail(handle, shell::menu_module());

    handle.manage(shell::ProcessArguments{process_arguments(services)});
    handle.manage(shell::ScopeState{});
    handle.manage(shell::ChannelDataState{});
    // The channel module is given the managed ChannelDataState by reference, so that state has to
    // be managed before this line.
    add_or_fail(handle, shell::channel_module(*handle.state<shell::ChannelDataState>()));

    if (auto failure = handle.initialise_modules()) assembly_failed(*failure);
    return app;
}

}  // namespace velmo::startup
