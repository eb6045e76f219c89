/*
 * Builds and opens web-view windows. create_window first checks for the web-view runtime. It then
 * resolves the definition's address against the embedded asset origin and the frontend location,
 * collects the page scripts, and asks the backend for the window. Finally it records the id under
 * the definition's label in both the window and web-view tables. Each step returns a ShellError
 * instead of throwing, and the first failure stops creation before anything is recorded.
 */
#include "shell/app/window_creation.h"

#include <memory>
#include <utility>

#include "shell/app/application.h"
#include "shell/fixed_names.h"
#include "shell/app/manager.h"
#include "shell/loop/missing_runtime_dialog.h"
#include "shell/script/shell_page_scripts.h"
#include "shell/script/own_page_scripts.h"
#include "shell/window/window_address_resolution.h"

namespace velmo::shell {
namespace {

std::variant<std::string, ShellError> resolved_address(const Manager& manager,
                                                       const context::WindowAddress& address) {
    // The origin is parsed for every window. A failure of either this parse or the address
    // resolution comes back as a runtime error carrying the parser's description.
    const auto origin = platform::Url::parse(kEmbeddedAssetOrigin);
    if (const auto* failure = std::get_if<platform::UrlParseError>(&origin)) {
        return ShellError::runtime("invalid asset origin: " + failure->description);
    }
    const auto resolved = resolve_window_address(address, manager.config.build.frontendLocation,
                                                 std::get<platform::Url>(origin));
    if (const auto* failure = std::get_if<platform::UrlParseError>(&resolved)) {
        return ShellError::runtime("invalid window address: " + failure->description);
    }
    // Only the final URL's text is passed on, because the window request takes the address as a
    // string.
    return std::get<platform::Url>(resolved).text();
}

// Serves the shell's own page protocol from the asset provider for as long
// as the manager lives; afterwards every request fails.
OwnPageServer own_page_server(const AppHandle& app) {
    // The manager is held weakly so that the server, which the backend keeps and may call from its
    // request threads, does not keep the manager alive. lock() holds it only for one request.
    return [manager = app.weak_manager()](std::string_view request_path) -> std::optional<OwnPageResponse> {
        const std::shared_ptr<Manager> held = manager.lock();
        if (!held) return std::nullopt;
        return answer_own_page_request(held->asset_provider, held->config.application.security, request_path);
    };
}

}  // namespace

std::variant<std::vector<std::string>, ShellError> page_scripts_for(const AppHandle& app) {
    Manager& manager = app.manager();
    const auto& frontend = manager.config.build.frontendLocation;
    // The frontend location is passed as a pointer, null when none is configured, to work out
    // which origins count as the application's own pages.
    std::vector<std::string> scripts = isolated_bridge_scripts(
        manager.page.bridge_script, own_page_origins(frontend ? &*frontend : nullptr));

    // A pattern the shell cannot render fails the whole list, so no window is created.
    auto pattern_script = render_pattern_script(*manager.pattern);
    if (auto* failure = std::get_if<ShellError>(&pattern_script)) return std::move(*failure);
    scripts.push_back(std::move(std::get<std::string>(pattern_script)));
    if (manager.config.application.security.freezePrototype) scripts.emplace_back(freeze_prototype_script());
    for (std::string& script : manager.modules.page_scripts()) scripts.push_back(std::move(script));
    // The extra-scripts member is always dereferenced. Only the value it points to may be empty,
    // and then no extra scripts are added.
    if (const auto& extra = *manager.extra_page_scripts) {
        for (const std::string_view script : extra->get()) scripts.emplace_back(script);
    }
    return scripts;
}

std::variant<WindowId, ShellError> create_window(const AppHandle& app,
                                                 const context::WindowDefinition& definition) {
    Backend& backend = app.runtime().backend();
    // The runtime check comes before any address or script work, so a missing runtime always shows
    // the dialog, even when the address is also invalid.
    if (!app.runtime().web_view_runtime_present()) {
        backend.show_dialog(missing_runtime_dialog(backend));
        return ShellError::runtime(std::string(kMissingWebViewRuntime));
    }
    Manager& manager = app.manager();
    auto address = resolved_address(manager, definition.url);
    if (auto* failure = std::get_if<ShellError>(&address)) return std::move(*failure);

    auto scripts = page_scripts_for(app);
    if (auto* failure = std::get_if<ShellError>(&scripts)) return std::move(*failure);

    // The default icon is passed as a pointer, null when none is set, and the product name as an
    // empty string when unset.
    const WindowRequest request{definition, std::move(std::get<std::string>(address)),
                                std::move(std::get<std::vector<std::string>>(scripts)),
                                manager.window.default_icon ? &*manager.window.default_icon : nullptr,
                                manager.config.identifier, own_page_server(app),
                                manager.config.productName.value_or(std::string())};
    auto created = backend.create_window(request);
    if (auto* failure = std::get_if<BackendError>(&created)) return ShellError::runtime(failure->message);

    const WindowId id = std::get<WindowId>(created);
    // insert_or_assign means a second window with an already recorded label replaces the earlier
    // id in both tables. After that, destroying the earlier window finds no entry and emits
    // nothing.
    manager.window.windows.with([&](WindowTable& windows) { windows.insert_or_assign(definition.label, id); });
    manager.page.web_views.with([&](WindowTable& web_views) { web_views.insert_or_assign(definition.label, id); });
    return id;
}

}  // namespace velmo::shell
