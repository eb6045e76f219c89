/*
 * Tests answer_own_page_request, which resolves a request path against a provider built from
 * generated perfect-hash tables of Brotli-compressed files. It returns the decompressed body, a
 * MIME type and headers derived from SecuritySettings. The OwnPages fixture builds the tables and
 * the provider for every test. Derived fixtures add parameter tables for served paths and for
 * page_content_policy. A configured content policy, extended with global and page hashes, is sent
 * for pages only, followed by the configured headers in response_header_list's fixed order.
 */
#include "shell/assets/own_page_response.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/assets/page_content_policy.h"
#include "unit/assets/brotli_fixture.h"
#include "unit/assets/perfect_hash_generator.h"

namespace velmo::shell {
namespace {

using context::ContentHash;
using context::ContentHashKind;
using test::brotli_compress;
using test::bytes_of;

// A generated table of three files, a global script hash and two hashes of
// the index page, kept alive by the fixture.
class OwnPages : public ::testing::Test {
protected:
    // Members are initialized in declaration order. The texts must come before their streams, and
    // the streams and hash vectors before files, pages and provider, which are built from them.
    // Reordering would read members that are not yet built.
    const std::string index_text = "<!doctype html><title>index</title><script>go()</script>";
    const std::string about_text = "<!doctype html><title>about</title>";
    const std::string script_text = "export const answer = 42;\n";
    const std::string style_text = "body { color: red }\n";
    const std::vector<std::uint8_t> index_stream = brotli_compress(index_text);
    const std::vector<std::uint8_t> about_stream = brotli_compress(about_text);
    const std::vector<std::uint8_t> script_stream = brotli_compress(script_text);
    const std::vector<std::uint8_t> style_stream = brotli_compress(style_text);
    const std::vector<ContentHash> global{{ContentHashKind::Script, "'sha256-global'"}};
    const std::vector<ContentHash> index_page{{ContentHashKind::Style, "'sha256-index-style'"},
                                              {ContentHashKind::Script, "'sha256-index-script'"}};
    // Four files keyed by full path, laid out by the generator starting from kEmptyTableHashKey.
    // "/about" can only be served through the "/about.html" key.
    const test::GeneratedPerfectHashMap<context::StoredBytes> files{{{"/index.html", index_stream},
                                                                     {"/about.html", about_stream},
                                                                     {"/app.js", script_stream},
                                                                     {"/css/site.css", style_stream}},
                                                                    context::kEmptyTableHashKey};
    // Only "/index.html" has page hashes; every other page gets the global list alone.
    const test::GeneratedPerfectHashMap<std::span<const ContentHash>> pages{{{"/index.html", index_page}},
                                                                            context::kEmptyTableHashKey};
    const context::AssetProvider provider = context::make_asset_provider(
        context::AssetTable{.files = files.view(), .global_hashes = global, .page_hashes = pages.view()});
    // Default settings set no content policy and no response headers, which is what the serve
    // cases expect.
    context::SecuritySettings security;
};

// content names which fixture text the body must equal; text_of maps that name to the text.
struct ServeCase {
    const char* name;
    const char* path;
    const char* content;  // which file is served
    const char* mime_type;
};

void PrintTo(const ServeCase& c, std::ostream* out) { *out << c.name; }

class OwnPagesServe : public OwnPages, public ::testing::WithParamInterface<ServeCase> {
protected:
    // Any name other than the first three falls through to the style text.
    std::string text_of(std::string_view which) const {
        if (which == "index") return index_text;
        if (which == "about") return about_text;
        if (which == "script") return script_text;
        return style_text;
    }
};

TEST_P(OwnPagesServe, AnswersWithTheFileAndItsMimeType) {
    const std::optional<OwnPageResponse> response = answer_own_page_request(provider, security, GetParam().path);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body, bytes_of(text_of(GetParam().content)));
    EXPECT_EQ(response->mime_type, GetParam().mime_type);
    EXPECT_TRUE(response->headers.empty()) << "no policy and no headers are configured";
}

// The expected MIME type is that of the key that resolves, not of the request: "/about" and the
// deep link have no extension but are served from .html keys. "/about/" loses its trailing slash
// and then gains ".html". The escape in "/%61pp.js" is decoded before lookup, so it finds the
// script.
INSTANTIATE_TEST_SUITE_P(
    Paths, OwnPagesServe,
    ::testing::Values(ServeCase{"Root", "/", "index", "text/html"}, ServeCase{"Empty", "", "index", "text/html"},
                      ServeCase{"Index", "/index.html", "index", "text/html"},
                      ServeCase{"HtmlAdded", "/about", "about", "text/html"},
                      ServeCase{"TrailingSlash", "/about/", "about", "text/html"},
                      ServeCase{"Script", "/app.js", "script", "application/javascript"},
                      ServeCase{"EscapedPath", "/%61pp.js", "script", "application/javascript"},
                      ServeCase{"Style", "/css/site.css", "style", "text/css"},
                      ServeCase{"DeepLinkFallsBackToTheIndex", "/settings/profile", "index", "text/html"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Uses a separate empty provider, so every path, the root included, has nothing to resolve to.
TEST_F(OwnPages, ARequestWhoseKeysAreAllAbsentFails) {
    const context::AssetProvider empty = context::make_asset_provider(context::make_empty_asset_table());
    for (const char* path : {"/", "/index.html", "/app.js", "/missing"}) {
        EXPECT_FALSE(answer_own_page_request(empty, security, path).has_value()) << path;
    }
}

// Hashes are appended after the configured sources of an existing directive, global before page,
// so script-src keeps 'self' first. style-src is not configured, so it is added at the end holding
// only the page's style hash.
TEST_F(OwnPages, APageGetsTheConfiguredPolicyWithItsHashes) {
    security.contentPolicy = context::ContentPolicy{"default-src 'self'; script-src 'self'"};
    const auto response = answer_own_page_request(provider, security, "/");
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->headers,
              (std::vector<ResponseHeader>{
                  {"Content-Security-Policy",
                   "default-src 'self'; script-src 'self' 'sha256-global' 'sha256-index-script'; style-src "
                   "'sha256-index-style'"}}));
}

// "/about" resolves to an HTML page with no page hashes, so only the global script hash is added,
// in a new script-src directive.
TEST_F(OwnPages, OtherPagesGetTheGlobalHashesOnly) {
    security.contentPolicy = context::ContentPolicy{"default-src 'self'"};
    const auto response = answer_own_page_request(provider, security, "/about");
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->headers, (std::vector<ResponseHeader>{
                                     {"Content-Security-Policy", "default-src 'self'; script-src 'sha256-global'"}}));
}

// The script is served without a policy header even though a policy is configured.
TEST_F(OwnPages, FilesThatAreNotPagesGetNoPolicy) {
    security.contentPolicy = context::ContentPolicy{"default-src 'self'"};
    const auto response = answer_own_page_request(provider, security, "/app.js");
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->headers.empty());
}

// Headers come out in response_header_list's order, not the order they were assigned here. The
// same list follows for the page and for the script; only the page gets the policy, which is
// placed first.
TEST_F(OwnPages, TheConfiguredResponseHeadersFollowThePolicyInTheirOrder) {
    security.contentPolicy = context::ContentPolicy{"default-src 'self'"};
    security.assetPolicySwitch = true;
    context::ResponseHeaders headers;
    headers.shellCustomHeader = "custom";
    headers.crossOriginOpenerPolicy = "same-origin";
    headers.accessControlAllowCredentials = "true";
    headers.xContentTypeOptions = "nosniff";
    security.responseHeaders = headers;
    for (const char* path : {"/", "/app.js"}) {
        const auto response = answer_own_page_request(provider, security, path);
        ASSERT_TRUE(response.has_value());
        std::vector<ResponseHeader> expected{{"Access-Control-Allow-Credentials", "true"},
                                             {"Cross-Origin-Opener-Policy", "same-origin"},
                                             {"X-Content-Type-Options", "nosniff"},
                                             {"Usher-Custom-Header", "custom"}};
        // The switch set to true keeps the hashes out of the page's policy.
        if (std::string_view(path) == "/") {
            expected.insert(expected.begin(), {"Content-Security-Policy", "default-src 'self'"});
        }
        EXPECT_EQ(response->headers, expected) << path;
    }
}

TEST(ResponseHeaderList, NamesEveryHeaderInOrder) {
    // Aggregate initialization fills the 13 fields in declaration order, so value n belongs to the
    // n-th name expected. A default-constructed set yields an empty list, which means unset
    // headers are skipped.
    context::ResponseHeaders headers{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
    const std::vector<ResponseHeader> expected{
        {"Access-Control-Allow-Credentials", "1"}, {"Access-Control-Allow-Headers", "2"},
        {"Access-Control-Allow-Methods", "3"},     {"Access-Control-Expose-Headers", "4"},
        {"Access-Control-Max-Age", "5"},           {"Cross-Origin-Embedder-Policy", "6"},
        {"Cross-Origin-Opener-Policy", "7"},       {"Cross-Origin-Resource-Policy", "8"},
        {"Permissions-Policy", "9"},               {"Service-Worker-Allowed", "10"},
        {"Timing-Allow-Origin", "11"},             {"X-Content-Type-Options", "12"},
        {"Usher-Custom-Header", "13"}};
    EXPECT_EQ(response_header_list(headers), expected);
    EXPECT_TRUE(response_header_list(context::ResponseHeaders{}).empty());
}

// policy_switch is built from false, true or a list of directive names. true keeps all hashes out;
// a list keeps hashes out of the directives it names.
struct PolicyCase {
    const char* name;
    context::ContentPolicy configured;
    context::AssetPolicySwitch policy_switch;
    const char* expected;
};

void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

class PolicyTable : public OwnPages, public ::testing::WithParamInterface<PolicyCase> {};

// Calls page_content_policy directly, with no request resolution, for the index key.
TEST_P(PolicyTable, BuildsTheIndexPagesPolicy) {
    security.contentPolicy = GetParam().configured;
    security.assetPolicySwitch = GetParam().policy_switch;
    EXPECT_EQ(page_content_policy(security, provider, "/index.html"), GetParam().expected);
}

using DirectiveMap = std::unordered_map<std::string, std::vector<std::string>>;

// Text form: surrounding spaces are trimmed and empty directives dropped, and a directive with no
// sources stays. Map form: directives come out sorted by name, so default-src precedes style-src,
// and hashes extend the existing style-src while script-src is appended. With the list switch,
// script-src stays as configured while style-src still gets the page's hash.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolicyTable,
    ::testing::Values(
        PolicyCase{"TextWithSpacesAndEmptyDirectives",
                   context::ContentPolicy{"  default-src  'self' ;;img-src data: ; "},
                   false,
                   "default-src 'self'; img-src data:; script-src 'sha256-global' 'sha256-index-script'; style-src "
                   "'sha256-index-style'"},
        PolicyCase{"DirectiveWithoutSourcesIsKept", context::ContentPolicy{"upgrade-insecure-requests"}, false,
                   "upgrade-insecure-requests; script-src 'sha256-global' 'sha256-index-script'; style-src "
                   "'sha256-index-style'"},
        PolicyCase{"MapSortedByDirective",
                   context::ContentPolicy{
                       DirectiveMap{{"style-src", {"'self'"}}, {"default-src", {"'none'", "'self'"}}}},
                   false,
                   "default-src 'none' 'self'; style-src 'self' 'sha256-index-style'; script-src 'sha256-global' "
                   "'sha256-index-script'"},
        PolicyCase{"SwitchTrueAddsNothing", context::ContentPolicy{"script-src 'self'"}, true, "script-src 'self'"},
        PolicyCase{"SwitchListKeepsThoseDirectives", context::ContentPolicy{"script-src 'self'"},
                   std::vector<std::string>{"script-src"}, "script-src 'self'; style-src 'sha256-index-style'"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// With no configured policy the result is nullopt, not an empty string.
TEST_F(OwnPages, NoConfiguredPolicyGivesNone) {
    EXPECT_EQ(page_content_policy(security, provider, "/index.html"), std::nullopt);
}

}  // namespace
}  // namespace velmo::shell
