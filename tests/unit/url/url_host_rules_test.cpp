// Cases where the address parser once departed from the URL Standard, with
// the results that the Standard (and the web-platform-tests URL data) give.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/url/url.h"

namespace velmo::platform {
namespace {

std::optional<std::string> href_of(std::string_view input) {
    const UrlParseResult result = Url::parse(input);
    const Url* url = std::get_if<Url>(&result);
    return url ? std::optional<std::string>(url->text()) : std::nullopt;
}

struct Case {
    std::string_view input;
    std::optional<std::string_view> href;  // absent: refused
};

void expect_all(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        const std::optional<std::string> href = href_of(c->input);
        EXPECT_EQ(href ? std::optional<std::string_view>(*href) : std::nullopt, c->href) << c->input;
    }
}

// UTS #46 as the Standard uses it: non-transitional, joiners and
// right-to-left rules checked, no STD3 or DNS length rules; a host written
// all in ASCII is only lowercased.
TEST(UrlHostRules, InternationalHostsAreConvertedByUts46) {
    const Case cases[] = {
        {"https://a\u200Cb/x", std::nullopt},                      // ZERO WIDTH NON-JOINER between letters
        {"https://velmo.quorbell.te\u200Dst/", std::nullopt},      // ZERO WIDTH JOINER between letters
        {"https://a\u2488com/x", std::nullopt},                    // DIGIT ONE FULL STOP is disallowed
        {"https://\u200D.example/", std::nullopt},
        {"https://\u064Aa/", std::nullopt},                         // right-to-left label with a Latin letter
        {"https://velmo.quorbell.test\u3002/", "https://velmo.quorbell.test./"},
        {"https://velmo.quorbell.test\uFF0E/", "https://velmo.quorbell.test./"},
        {"https://velmo.quorbell.test%E3%80%82/", "https://velmo.quorbell.test./"},
        {"https://velmo.quorbell.test./", "https://velmo.quorbell.test./"},
        {"https://\u3002/", "https://./"},
        {"https://fa\u00DF.de/", "https://xn--fa-hia.de/"},        // non-transitional: ß is kept
        {"https://\u0DC1\u0DCA\u200D\u0DBB\u0DD3/", "https://xn--10cl1a0b660p/"},  // joiner after a virama
        {"https://\u0646\u0627\u0645\u0647\u200C\u0627\u06CC/", "https://xn--mgba3gch31f060k/"},
        {"https://B\u00FCcher.example/", "https://xn--bcher-kva.example/"},
        {"https://x01234567890123456789012345678901234567890123456789012345678901\u2020/",
         "https://xn--x01234567890123456789012345678901234567890123456789012345678901-6963b/"},
        {"https://\uFF10\uFF38\uFF43\uFF10\uFF0E\uFF10\uFF12\uFF15\uFF10\uFF0E\uFF10\uFF11/", "https://192.168.0.1/"},
        {"https://xn--a.com/", "https://xn--a.com/"},               // ASCII: not decoded, only lowercased
        {"https://XN--A.xn--zca/", "https://xn--a.xn--zca/"},
        {"https://xn--a.\u00DF/", std::nullopt},                    // not all ASCII: every label is checked
        {"https://aa--/", "https://aa--/"},                          // hyphen rules are not applied
        {"https://\u00AD/", std::nullopt},                          // ignored entirely: empty host
        {"https://a\uFF1Cb/", std::nullopt},                        // maps to a forbidden "<"
    };
    expect_all(std::begin(cases), std::end(cases));
}

// Hosts that look like the frontend's must not share its origin.
TEST(UrlHostRules, LookAlikeHostsDoNotShareTheFrontendsOrigin) {
    const UrlParseResult frontend = Url::parse("https://velmo.quorbell.test/app/");
    ASSERT_TRUE(std::holds_alternative<Url>(frontend));
    for (const std::string_view input :
         {"https://velmo.quorbell.test\u3002/", "https://velmo.quorbell.test%E3%80%82/"}) {
        const UrlParseResult result = Url::parse(input);
        ASSERT_TRUE(std::holds_alternative<Url>(result)) << input;
        EXPECT_FALSE(std::get<Url>(result).same_origin(std::get<Url>(frontend))) << input;
    }
}

TEST(UrlHostRules, EscapesInAnIpv6LiteralAreRefused) {
    const Case cases[] = {
        {"http://[::%31]", std::nullopt},
        {"myscheme://[::%31]/", std::nullopt},
        {"http://[::%3A1]/", std::nullopt},
        {"http://[::1]/", "http://[::1]/"},
        {"myscheme://[::1]:8/", "myscheme://[::1]:8/"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

TEST(UrlHostRules, CredentialsOrAPortNeedAHost) {
    const Case cases[] = {
        {"sc://:12/", std::nullopt},
        {"javascript://:443", std::nullopt},
        {"myscheme://h@/", std::nullopt},
        {"sc://@/", std::nullopt},
        {"sc://:/", std::nullopt},
        {"sc://te@s:t@/", std::nullopt},
        {"file://example:1/", std::nullopt},
        {"file://user@host/", std::nullopt},
        {"sc:///", "sc:///"},
        {"sc://h:12/", "sc://h:12/"},
        {"sc://u@h/", "sc://u@h/"},
        {"file://host/x", "file://host/x"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

TEST(UrlHostRules, PathsEscapeCaretAndOpaquePathsTheirLastSpace) {
    const Case cases[] = {
        {"https://a.com/x^y", "https://a.com/x%5Ey"},
        {"foo://h/^", "foo://h/%5E"},
        {"sc:opaque  ?hi", "sc:opaque %20?hi"},
        {"sc:opaque  #hi", "sc:opaque %20#hi"},
        {"sc:a b", "sc:a b"},
    };
    expect_all(std::begin(cases), std::end(cases));
}

TEST(UrlHostRules, BlobAddressHasTheOriginOfAnHttpAddressInside) {
    struct OriginCase {
        std::string_view input;
        std::string_view origin;
    };
    const OriginCase cases[] = {
        {"blob:https://velmo.quorbell.test/uuid", "https://velmo.quorbell.test"},
        {"blob:http://example.org:88/", "http://example.org:88"},
        {"blob:https://example.com:443/", "https://example.com"},
        {"blob:ftp://host/path", "null"},
        {"blob:ws://example.org/", "null"},
        {"blob:blob:https://example.org/", "null"},
        {"blob:d3958f5c-0777-0845-9dcf-2cb28783acaf", "null"},
        {"https://velmo.quorbell.test:8443/x", "https://velmo.quorbell.test:8443"},
        {"ws://h/", "ws://h"},
        {"usher://localhost/", "null"},
        {"file:///x", "null"},
    };
    for (const OriginCase& c : cases) {
        const UrlParseResult result = Url::parse(c.input);
        ASSERT_TRUE(std::holds_alternative<Url>(result)) << c.input;
        EXPECT_EQ(std::get<Url>(result).origin(), c.origin) << c.input;
    }

    const Url frontend = std::get<Url>(Url::parse("https://velmo.quorbell.test/app/"));
    const Url blob = std::get<Url>(Url::parse("blob:https://velmo.quorbell.test/uuid"));
    EXPECT_TRUE(blob.same_origin(frontend));
    EXPECT_TRUE(frontend.same_origin(blob));
    EXPECT_FALSE(std::get<Url>(Url::parse("blob:https://other.test/uuid")).same_origin(frontend));
    EXPECT_FALSE(std::get<Url>(Url::parse("blob:ftp://velmo.quorbell.test/uuid")).same_origin(frontend));
}

}  // namespace
}  // namespace velmo::platform
