#include "platform/url/url.h"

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

TEST(Url, OnlyAbsoluteAddressesParseAndTheirSchemeIsLowercased) {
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
        const UrlParseResult result = Url::parse(c.text);
        const Url* url = std::get_if<Url>(&result);
        EXPECT_EQ(url ? std::optional(url->scheme()) : std::nullopt, c.scheme) << c.text;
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

// Results checked against Node's URL parser. A NUL byte or a ";" in the
// authority must neither cut the address short nor end its host early, and a
// host is written in ASCII or refused.
TEST(Url, HostsAreNeitherCutShortNorLeftUnconverted) {
    using namespace std::string_literals;
    struct Case {
        std::string input;
        std::optional<std::string> text;  // absent: refused
        std::string host;
    };
    const Case cases[] = {
        {"https://a.com/x\0y?q\0#f"s, "https://a.com/x%00y?q%00#f", "a.com"},
        {"https://u\0:p\0@a.com/"s, "https://u%00:p%00@a.com/", "a.com"},
        {"https://evil.com\0.good.com/"s, std::nullopt, ""},
        {"https://evil.com%00\xC3\xBC.good/", std::nullopt, ""},
        {"https://exhtt;ps://ve.hte/b", "https://exhtt;ps//ve.hte/b", "exhtt;ps"},
        {"https://velmo.quorbell.test;.attacker.example/", "https://velmo.quorbell.test;.attacker.example/",
         "velmo.quorbell.test;.attacker.example"},
        {"https://u;x@a.com/", "https://u%3Bx@a.com/", "a.com"},
        {"https://a.com:80;x/", std::nullopt, ""},
        {"https://[::1;x]/", std::nullopt, ""},
        {"http://[2001:DB4::A001\0\x01" "B]:8080/x"s, std::nullopt, ""},
        {"foo://[2001:DB8::\0A]/x"s, std::nullopt, ""},
        {"https://a.com/p;q?r;s#t;u", "https://a.com/p;q?r;s#t;u", "a.com"},
        // Bytes that are not UTF-8 make no domain name (and are never handed
        // to the international-name conversion, which would read past them).
        {"https://\x80\x80/", std::nullopt, ""},
        {"https://%80%80/", std::nullopt, ""},
        {"https://b\xC3\xBC" "cher\xE4/", std::nullopt, ""},
        {"https://b%C3%BCcher%C3/", std::nullopt, ""},
        {"https://b%C3%BCcher.example/", "https://xn--bcher-kva.example/", "xn--bcher-kva.example"},
    };
    for (const Case& c : cases) {
        const UrlParseResult result = Url::parse(c.input);
        if (!c.text) {
            EXPECT_TRUE(std::holds_alternative<UrlParseError>(result)) << c.input << " -> " << error_of(c.input);
            continue;
        }
        const Url url = parsed(c.input);
        EXPECT_EQ(url.text(), *c.text) << c.input;
        EXPECT_EQ(url.host(), c.host) << c.input;
    }
    EXPECT_FALSE(parsed("https://velmo.quorbell.test;.attacker.example/")
                     .same_origin(parsed("https://velmo.quorbell.test/app/")));
}

// Results checked against Node's URL parser: without two slashes a file
// address has an empty host and an absolute path.
TEST(Url, FileAddressWithoutSlashesGetsAnAbsolutePath) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"file:httpmp/x", "file:///httpmp/x"}, {"file:/x", "file:///x"}, {"file:?q", "file:///?q"},
        {"file:", "file:///"},                 {"file://host/x", "file://host/x"},
    };
    for (const auto& [input, text] : cases) EXPECT_EQ(parsed(input).text(), text) << input;
    const UrlParseResult resolved = parsed("file:a/b").resolve("c");
    ASSERT_TRUE(std::holds_alternative<Url>(resolved));
    EXPECT_EQ(std::get<Url>(resolved).text(), "file:///a/c");
}

// Results checked against Node's URL parser: a path that starts with an empty
// segment, in an address without a host, is written after "/." so that it does
// not read back as a host.
TEST(Url, PathThatLooksLikeAnAuthorityIsWrittenAfterADotSegment) {
    struct Case {
        std::string_view input;
        std::string_view text;
        std::string_view path;
    };
    const Case cases[] = {
        {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/", "//not-a-host/"},
        {"PS:/.///./b/..", "ps:/.///", "///"},
        {"ps:/a/..//x", "ps:/.//x", "//x"},
        {"ps:/x", "ps:/x", "/x"},
    };
    for (const Case& c : cases) {
        const Url url = parsed(c.input);
        EXPECT_EQ(url.text(), c.text) << c.input;
        EXPECT_EQ(url.path(), c.path) << c.input;
        EXPECT_EQ(url.host(), "") << c.input;
        EXPECT_EQ(parsed(url.text()).path(), c.path) << c.input;
    }
    const UrlParseResult resolved = parsed("ps:/a/b").resolve("..//x");
    ASSERT_TRUE(std::holds_alternative<Url>(resolved));
    EXPECT_EQ(std::get<Url>(resolved).text(), "ps:/.//x");
}

// Results checked against Node's URL parser: escapes stay as written, so a
// normalised address reads back as itself.
TEST(Url, EscapesAreKeptAsWritten) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://a.com/x%2Ey%41?q=%41%7e#%41", "https://a.com/x%2Ey%41?q=%41%7e#%41"},
        {"s://%%%3333S", "s://%%%3333S"},
        {"https://a.com/%%%3333%f6", "https://a.com/%%%3333%f6"},
        {"https://u%41:p%25@ex%41mple.com/", "https://u%41:p%25@example.com/"},
        {"https://a.com/%25%32%35", "https://a.com/%25%32%35"},
    };
    for (const auto& [input, text] : cases) {
        EXPECT_EQ(parsed(input).text(), text) << input;
        EXPECT_EQ(parsed(text).text(), text) << input;
    }
}

// Results checked against Node's URL parser: backslashes count as slashes by
// the reference's own scheme, and only a fragment resolves against an opaque
// path.
TEST(Url, ResolutionFollowsTheReferencesSchemeAndTheBasesPath) {
    struct Case {
        std::string_view base;
        std::string_view reference;
        std::optional<std::string_view> text;  // absent: refused
    };
    const Case cases[] = {
        {"https://velmo.quorbell.test/app/", "usher:\\\\localhost\\x", "usher:\\\\localhost\\x"},
        {"https://velmo.quorbell.test/app/", "HTTPS:\\\\other.example\\x", "https://other.example/x"},
        {"https://velmo.quorbell.test/app/", "\\x\\y", "https://velmo.quorbell.test/x/y"},
        {"foo://h/a/b", "\\x\\y", "foo://h/a/\\x\\y"},
        {"data:text/plain,hi", "#f", "data:text/plain,hi#f"},
        {"data:text/plain,hi", "//evil.example/x", std::nullopt},
        {"data:text/plain,hi", "", std::nullopt},
        {"data:text/plain,hi", "?q", std::nullopt},
    };
    for (const Case& c : cases) {
        const UrlParseResult resolved = parsed(c.base).resolve(c.reference);
        const Url* url = std::get_if<Url>(&resolved);
        EXPECT_EQ(url ? std::optional<std::string_view>(url->text()) : std::nullopt, c.text)
            << c.base << " + " << c.reference;
    }
    const UrlParseResult custom = parsed("https://velmo.quorbell.test/app/").resolve("usher:\\\\localhost\\x");
    ASSERT_TRUE(std::holds_alternative<Url>(custom));
    EXPECT_FALSE(std::get<Url>(custom).same_origin(parsed("usher://localhost")));
}

// Results checked against Node's URL parser: the host of a non-special
// address is read from the text as written.
TEST(Url, OpaqueHostsRefuseForbiddenCharactersAndEncodeTheRest) {
    struct Case {
        std::string_view input;
        std::optional<std::string_view> text;  // absent: refused
    };
    const Case cases[] = {
        {"foo://a b/", std::nullopt},
        {"foo://a<b/", std::nullopt},
        {"foo://h\\x/y", std::nullopt},
        {"foo://a\x01" "b/", "foo://a%01b/"},
        {"foo://a\"`{}b/", "foo://a\"`{}b/"},
        {"foo://a\xC3\xBC" "b/", "foo://a%C3%BCb/"},
        {"foo://a%zz/", "foo://a%zz/"},
    };
    for (const Case& c : cases) {
        const UrlParseResult result = Url::parse(c.input);
        const Url* url = std::get_if<Url>(&result);
        EXPECT_EQ(url ? std::optional<std::string_view>(url->text()) : std::nullopt, c.text) << c.input;
    }
}

}  // namespace
}  // namespace velmo::platform
