#include "platform/url.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo::platform {
namespace {

Url parsed(std::string_view text) {
    UrlParseResult result = Url::parse(text);
    if (auto* error = std::get_if<UrlParseError>(&result)) ADD_FAILURE() << text << ": " << error->description;
    return std::get<Url>(std::move(result));
}

std::string error_of(std::string_view text) {
    const UrlParseResult result = Url::parse(text);
    const auto* error = std::get_if<UrlParseError>(&result);
    return error ? error->description : "parsed as " + std::get<Url>(result).text();
}

TEST(Url, ErrorsDescribeTheFault) {
    struct Case {
        std::string_view input;
        std::string_view fragment_of_description;
    };
    const Case cases[] = {
        {"index.html", "relative address without a base"},
        {"", "relative address without a base"},
        {"https://", "empty host"},
        {"https://:443/", "empty host"},
        {"https://exa mple.com/", "forbidden character"},
        {"https://ex|ample.com/", "forbidden character '|'"},
        {"https://ex%25ample.com/", "forbidden character '%'"},
        {"http://1.2.3.256/", "IPv4 address out of range"},
        {"http://[zz::1]/", "IPv6"},
        {"https://example.com:65536/", "65536"},
        {"https://example.com:abc/", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(error_of(c.input).find(c.fragment_of_description), std::string::npos)
            << c.input << " -> " << error_of(c.input);
    }
}

TEST(Url, RefusesOverlongInputWithoutParsing) {
    const std::string huge = "https://example.com/" + std::string(100 * 1024, 'a');
    EXPECT_NE(error_of(huge).find("longer than"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<UrlParseError>(parsed("https://example.com/").resolve(huge)));
}

TEST(Url, PartsOfTheFrontendAddress) {
    const Url url = parsed("https://velmo.quorbell.test/app/");
    EXPECT_EQ(url.text(), "https://velmo.quorbell.test/app/");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "velmo.quorbell.test");
    EXPECT_EQ(url.port(), std::nullopt);
    EXPECT_EQ(url.port_or_default(), 443);
    EXPECT_EQ(url.path(), "/app/");
    EXPECT_EQ(url.query(), std::nullopt);
    EXPECT_EQ(url.fragment(), std::nullopt);
}

TEST(Url, SchemeOfAndIsAbsolute) {
    struct Case {
        std::string_view text;
        std::optional<std::string> scheme;
    };
    const Case cases[] = {
        {"HTTPS://Example.com/", "https"}, {"ftp://files.example.com/", "ftp"}, {"velmo-app://localhost/", "velmo-app"},
        {"mailto:someone@example.com", "mailto"}, {"sub/page.html", std::nullopt}, {"./index.html", std::nullopt},
        {"https://", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Url::scheme_of(c.text), c.scheme) << c.text;
        EXPECT_EQ(Url::is_absolute(c.text), c.scheme.has_value()) << c.text;
    }
}

TEST(Url, ExplicitPortOnlyWhenNotTheDefault) {
    EXPECT_EQ(parsed("http://example.com:8080/").port(), 8080);
    EXPECT_EQ(parsed("http://example.com:80/").port(), std::nullopt);
    EXPECT_EQ(parsed("velmo-app://localhost:80/").port(), 80);
    EXPECT_EQ(parsed("velmo-app://localhost/").port_or_default(), std::nullopt);
}

TEST(Url, CustomSchemeOriginsCompareByTheirParts) {
    EXPECT_TRUE(parsed("velmo-app://localhost/a").same_origin(parsed("velmo-app://localhost/b")));
    EXPECT_FALSE(parsed("velmo-app://localhost/").same_origin(parsed("velmo-app://other/")));
    EXPECT_FALSE(parsed("velmo-app://localhost/").same_origin(parsed("https://localhost/")));
}

TEST(Url, ResolvingAgainstAnOpaqueAddressTakesOnlyAFragment) {
    const Url base = parsed("mailto:someone@example.com");
    const UrlParseResult with_fragment = base.resolve("#top");
    ASSERT_TRUE(std::holds_alternative<Url>(with_fragment));
    EXPECT_EQ(std::get<Url>(with_fragment).text(), "mailto:someone@example.com#top");
    EXPECT_TRUE(std::holds_alternative<UrlParseError>(base.resolve("other")));
}

}  // namespace
}  // namespace velmo::platform
