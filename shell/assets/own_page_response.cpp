/*
 * Builds the response for one own-page request by combining the asset lookup, the MIME guess, the
 * page's content policy and the configured response headers.
 */
#include "shell/assets/own_page_response.h"

#include <utility>

#include "shell/assets/asset_mime_type.h"
#include "shell/assets/asset_request.h"
#include "shell/assets/page_content_policy.h"

namespace velmo::shell {

std::optional<OwnPageResponse> answer_own_page_request(const context::AssetProvider& provider,
                                                       const context::SecuritySettings& security,
                                                       std::string_view request_path) {
    std::optional<ResolvedAsset> asset = resolve_asset_request(provider, request_path);
    if (!asset) return std::nullopt;

    OwnPageResponse response;
    response.mime_type = asset_mime_type(asset->key, asset->bytes);
    // Only an exact "text/html" gets a policy header. The policy is built for the key the file was
    // found under, so a request that falls back to index.html gets index.html's hashes.
    if (response.mime_type == "text/html") {
        if (auto policy = page_content_policy(security, provider, asset->key)) {
            response.headers.emplace_back("Content-Security-Policy", std::move(*policy));
        }
    }
    // Configured headers follow the policy header and are added for every file type, not just
    // pages.
    if (security.responseHeaders) {
        for (ResponseHeader& header : response_header_list(*security.responseHeaders)) {
            response.headers.push_back(std::move(header));
        }
    }
    response.body = std::move(asset->bytes);
    return response;
}

}  // namespace velmo::shell
