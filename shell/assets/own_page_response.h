#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/assets/asset_provider.h"
#include "context/config/security_settings.h"
#include "shell/assets/response_header_list.h"

namespace velmo::shell {

// The scheme of the shell's own page protocol (origin "usher://localhost").
inline constexpr std::string_view kOwnPageScheme = "usher";

// The answer to a request to the shell's own page protocol: a file held in
// the program, with its MIME type and the headers to send.
struct OwnPageResponse {
    std::string mime_type;
    // In order: "Content-Security-Policy" for a page (HTML) when a content
    // policy is configured, then the configured response headers.
    std::vector<ResponseHeader> headers;
    std::vector<std::uint8_t> body;
};

// Answers a request whose path (as in the address, escapes not yet decoded)
// is `request_path`: the file is found by the asset request rules, its MIME
// type guessed from its key and bytes, its page's content policy built from
// the configured policy and the provider's hashes for that key, and the
// configured response headers added when there are any. Absent when none of
// the request's keys is present: the request fails.
std::optional<OwnPageResponse> answer_own_page_request(const context::AssetProvider& provider,
                                                       const context::SecuritySettings& security,
                                                       std::string_view request_path);

// What a backend calls for each request to the shell's own page protocol,
// with the request's path; any thread that the backend serves requests on.
using OwnPageServer = std::function<std::optional<OwnPageResponse>(std::string_view request_path)>;

}  // namespace velmo::shell
