/*
 * Maps an own-page request path to a stored file. The path is normalised into an asset path, four
 * candidate keys are derived from it, and the provider is asked for each key in turn until one
 * returns bytes.
 */
#include "shell/assets/asset_request.h"

#include <utility>

#include "context/assets/asset_key.h"
#include "shell/assets/percent_decode.h"

namespace velmo::shell {

std::string asset_request_path(std::string_view request_path) {
    if (request_path.ends_with('/')) request_path.remove_suffix(1);
    std::string path = utf8_lossy(percent_decode(request_path));
    if (path.empty()) return "index.html";
    if (path.starts_with('/')) path.erase(0, 1);
    return path;
}

std::array<std::string, 4> asset_request_keys(std::string_view asset_path) {
    const std::string path(asset_path);
    return {context::asset_key(path), context::asset_key(path + ".html"),
            context::asset_key(path + "/index.html"), context::asset_key("index.html")};
}

std::optional<ResolvedAsset> resolve_asset_request(const context::AssetProvider& provider,
                                                   std::string_view request_path) {
    // Example: "/docs/" becomes "docs", tried as the key forms of docs, docs.html, docs/index.html
    // and finally index.html. An unknown path therefore still gets the root page when it exists.
    for (std::string& key : asset_request_keys(asset_request_path(request_path))) {
        if (auto bytes = provider.get_asset(key)) {
            return ResolvedAsset{.key = std::move(key), .bytes = *std::move(bytes)};
        }
    }
    return std::nullopt;
}

}  // namespace velmo::shell
