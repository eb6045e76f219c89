/*
 * Turns a window's configured address into a URL: external and custom-scheme addresses pass
 * through, and an application path is resolved against the base that base_address chooses.
 */
#include "shell/window/window_address_resolution.h"

namespace velmo::shell {

namespace {

const platform::Url& base_address(const std::optional<context::FrontendLocation>& frontend,
                                  const platform::Url& embedded_asset_origin) {
    if (frontend) {
        // A frontend that is not a remote address falls back to the embedded origin, the same as
        // an absent one.
        if (const auto* remote = std::get_if<context::RemoteAddress>(&*frontend)) return remote->address;
    }
    return embedded_asset_origin;
}

}  // namespace

platform::UrlParseResult resolve_window_address(const context::WindowAddress& address,
                                                const std::optional<context::FrontendLocation>& frontend,
                                                const platform::Url& embedded_asset_origin) {
    if (const auto* external = std::get_if<context::ExternalAddress>(&address)) return external->address;
    if (const auto* custom = std::get_if<context::CustomSchemeAddress>(&address)) return custom->address;
    const std::string path = std::get<context::AppPath>(address).path.string();
    const platform::Url& base = base_address(frontend, embedded_asset_origin);
    // Only the exact path "index.html" maps to the base itself; "./index.html" is different text
    // and goes through resolve.
    if (path == "index.html") return base;
    return base.resolve(path);
}

}  // namespace velmo::shell
