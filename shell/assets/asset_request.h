#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/assets/asset_provider.h"

namespace velmo::shell {

// The path of a request to the shell's own page protocol as an asset path:
// one trailing "/" removed, percent escapes decoded (bytes that are not
// UTF-8 become U+FFFD), "index.html" when nothing is left, otherwise one
// leading "/" removed.
std::string asset_request_path(std::string_view request_path);

// The keys tried for an asset path, in order: the path, the path with
// ".html", the path with "/index.html", and "index.html", each in key form.
std::array<std::string, 4> asset_request_keys(std::string_view asset_path);

struct ResolvedAsset {
    std::string key;  // the key under which the file was found
    std::vector<std::uint8_t> bytes;
};

// The first of the request's keys that the provider has; absent when it has
// none of them, and the request then fails.
std::optional<ResolvedAsset> resolve_asset_request(const context::AssetProvider& provider,
                                                   std::string_view request_path);

}  // namespace velmo::shell
