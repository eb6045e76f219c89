/*
 * Checks how a window address becomes a full URL. App-relative paths resolve against a remote
 * frontend address when one is set, and against a fixed embedded origin otherwise. External and
 * custom-scheme addresses come back unchanged. Helpers build URLs from literals and flatten the
 * result variant into one string, so each case is a single comparison.
 */
#include "shell/window/window_address_resolution.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::shell {
namespace {

using context::AppPath;
using context::CustomSchemeAddress;
using context::ExternalAddress;
using context::FrontendLocation;
using context::WindowAddress;

// std::get throws std::bad_variant_access when the literal fails to parse, so a mistyped test URL
// stops the test instead of giving an empty address.
platform::Url url(std::string_view text) { return std::get<platform::Url>(platform::Url::parse(text)); }

const platform::Url& embedded_origin() {
    // A function-local static, so the origin is parsed once and every call passes the same object
    // as the fallback base.
    static const platform::Url origin = url("velmo-app://localhost/");
    return origin;
}

// Folds both outcomes into one string and prefixes parse errors with "error: ". An unexpected
// failure then shows up as a readable mismatch in the comparison.
std::string resolved(const WindowAddress& address, const std::optional<FrontendLocation>& frontend) {
    const platform::UrlParseResult result = resolve_window_address(address, frontend, embedded_origin());
    if (const auto* error = std::get_if<platform::UrlParseError>(&result)) return "error: " + error->description;
    return std::get<platform::Url>(result).text();
}

struct Case {
    WindowAddress address;
    std::string expected;
};

TEST(WindowAddressResolution, AgainstTheRemoteFrontendAddress) {
    const std::optional<FrontendLocation> remote = context::RemoteAddress{url("https://velmo.quorbell.test/app/")};
    // A bare "index.html" maps to the base itself, while "./index.html" goes through ordinary
    // relative resolution. ".." climbs out of /app/, and a leading slash starts from the host
    // root.
    const Case cases[] = {
        {AppPath{"index.html"}, "https://velmo.quorbell.test/app/"},
        {AppPath{"./index.html"}, "https://velmo.quorbell.test/app/index.html"},
        {AppPath{"other.html"}, "https://velmo.quorbell.test/app/other.html"},
        {AppPath{"pages/settings.html"}, "https://velmo.quorbell.test/app/pages/settings.html"},
        {AppPath{"../outside.html"}, "https://velmo.quorbell.test/outside.html"},
        {AppPath{"/root.html"}, "https://velmo.quorbell.test/root.html"},
        {AppPath{"page.html?tab=2#top"}, "https://velmo.quorbell.test/app/page.html?tab=2#top"},
        {ExternalAddress{url("https://example.com/x")}, "https://example.com/x"},
        {CustomSchemeAddress{url("ftp://files.example.com/")}, "ftp://files.example.com/"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolved(c.address, remote), c.expected) << c.expected;
}

TEST(WindowAddressResolution, IndexHtmlKeepsABaseWithoutTrailingSlash) {
    const std::optional<FrontendLocation> remote = context::RemoteAddress{url("https://velmo.quorbell.test/app")};
    // Here the base's last segment "app" is not a directory. Bare "index.html" still returns the
    // base unchanged, but "./index.html" replaces "app" and lands at the host root.
    EXPECT_EQ(resolved(AppPath{"index.html"}, remote), "https://velmo.quorbell.test/app");
    EXPECT_EQ(resolved(AppPath{"./index.html"}, remote), "https://velmo.quorbell.test/index.html");
}

TEST(WindowAddressResolution, WithoutARemoteAddressTheEmbeddedOriginIsTheBase) {
    // No frontend, a local folder and a file list all fall back to the embedded origin; only a
    // remote address changes the base.
    const std::optional<FrontendLocation> locations[] = {std::nullopt, context::LocalFolder{"dist"},
                                                         context::FileList{{"index.html"}}};
    for (const auto& location : locations) {
        EXPECT_EQ(resolved(AppPath{"index.html"}, location), "velmo-app://localhost/");
        EXPECT_EQ(resolved(AppPath{"pages/a.html"}, location), "velmo-app://localhost/pages/a.html");
        EXPECT_EQ(resolved(ExternalAddress{url("http://127.0.0.1:8080/")}, location), "http://127.0.0.1:8080/");
    }
}

}  // namespace
}  // namespace velmo::shell
