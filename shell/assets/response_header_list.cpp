/*
 * Lists the configured response headers. A fixed table pairs each header name with a pointer to
 * its optional member in the settings, and each member that holds a value yields one header, in
 * table order.
 */
#include "shell/assets/response_header_list.h"

#include <array>
#include <optional>

namespace velmo::shell {

std::vector<ResponseHeader> response_header_list(const context::ResponseHeaders& headers) {
    using Member = std::optional<std::string> context::ResponseHeaders::*;
    struct Named {
        std::string_view name;
        Member member;
    };
    // The table order is the output order. A new header needs a member in the settings and a row
    // here, and rows beyond the array's declared size of 13 do not compile until the size is
    // raised.
    static constexpr std::array<Named, 13> kHeaders{{
        {"Access-Control-Allow-Credentials", &context::ResponseHeaders::accessControlAllowCredentials},
        {"Access-Control-Allow-Headers", &context::ResponseHeaders::accessControlAllowHeaders},
        {"Access-Control-Allow-Methods", &context::ResponseHeaders::accessControlAllowMethods},
        {"Access-Control-Expose-Headers", &context::ResponseHeaders::accessControlExposeHeaders},
        {"Access-Control-Max-Age", &context::ResponseHeaders::accessControlMaxAge},
        {"Cross-Origin-Embedder-Policy", &context::ResponseHeaders::crossOriginEmbedderPolicy},
        {"Cross-Origin-Opener-Policy", &context::ResponseHeaders::crossOriginOpenerPolicy},
        {"Cross-Origin-Resource-Policy", &context::ResponseHeaders::crossOriginResourcePolicy},
        {"Permissions-Policy", &context::ResponseHeaders::permissionsPolicy},
        {"Service-Worker-Allowed", &context::ResponseHeaders::serviceWorkerAllowed},
        {"Timing-Allow-Origin", &context::ResponseHeaders::timingAllowOrigin},
        {"X-Content-Type-Options", &context::ResponseHeaders::xContentTypeOptions},
        {kShellCustomHeaderName, &context::ResponseHeaders::shellCustomHeader},
    }};
    std::vector<ResponseHeader> list;
    for (const Named& header : kHeaders) {
        // An empty string is still sent as a header; only an absent optional is skipped.
        if (const auto& value = headers.*header.member) list.emplace_back(header.name, *value);
    }
    return list;
}

}  // namespace velmo::shell
