/*
 * Checks escape_html and render_problem_page, which fill the {{name}} placeholders of a template
 * with a heading, the escaped address and reason, a link target and colours. Inserted text is
 * escaped once and not expanded again, and unknown placeholders stay as written. The retry link is
 * left empty for script and data addresses. The one-argument render_problem_page uses a built-in
 * page, whose markup is checked at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/own_pages/problem_page.h"

namespace velmo::shell {
namespace {

struct EscapeCase {
    const char* text;
    const char* escaped;
};

class EscapeHtmlCases : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeHtmlCases, MakesTextSafeInTextAndQuotedAttributes) {
    EXPECT_EQ(escape_html(GetParam().text), GetParam().escaped);
}

// The five markup characters become entities, and an existing entity is escaped again. Tab,
// newline and carriage return pass through, while other control bytes become the same three-byte
// replacement sequence. Valid multi-byte text is kept, and braces are left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeHtmlCases,
    testing::Values(EscapeCase{"", ""}, EscapeCase{"plain text", "plain text"},
                    EscapeCase{"a & b", "a &amp; b"}, EscapeCase{"&amp;", "&amp;amp;"},
                    EscapeCase{"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
                    EscapeCase{"\" onmouseover='x'", "&quot; onmouseover=&#39;x&#39;"},
                    EscapeCase{"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
                    EscapeCase{"bell\a escape\x1b del\x7f", "bell\xEF\xBF\xBD escape\xEF\xBF\xBD del\xEF\xBF\xBD"},
                    EscapeCase{"caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},
                    EscapeCase{"{{reason}}", "{{reason}}"}));

TEST(EscapeHtml, ANulCharacterIsReplacedNotKept) {
    // The literal is split so that the hex escape ends before b, which is itself a hex digit and
    // would otherwise join the escape.
    EXPECT_EQ(escape_html(std::string_view("a\0b", 3)), "a\xEF\xBF\xBD" "b");
}

// The heading always comes from unreachable_heading. The background is left unset, so the default
// colours apply unless a test sets it.
ProblemPage page_for(std::string address, std::string reason = "Could not connect: Connection refused") {
    return ProblemPage{unreachable_heading("Velmo"), std::move(address), std::move(reason), std::nullopt};
}

// {{unknown}} is not a name the renderer fills, so it must come out unchanged.
constexpr std::string_view kTemplate =
    "<h1>{{heading}}</h1><p>{{address}}</p><p>{{reason}}</p><a href=\"{{retry}}\">Try again</a>"
    "<style>body{background:{{background}};color:{{foreground}}}</style>{{unknown}}";

TEST(ProblemPage, FillsEveryNameOfTheTemplate) {
    // The retry link gets the address, and an unset background gives opaque white with dark text.
    EXPECT_EQ(render_problem_page(kTemplate, page_for("https://velmo.quorbell.test/app/")),
              "<h1>Velmo could not reach the application</h1><p>https://velmo.quorbell.test/app/</p>"
              "<p>Could not connect: Connection refused</p>"
              "<a href=\"https://velmo.quorbell.test/app/\">Try again</a>"
              "<style>body{background:rgba(255, 255, 255, 1.000);color:#1e1e1e}</style>{{unknown}}");
}

struct HostileCase {
    const char* name;
    const char* address;
    const char* reason;
    const char* rendered;
};

class HostileProblemPages : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileProblemPages, InsertedTextsNeverBecomeMarkup) {
    const HostileCase& c = GetParam();
    // The address appears twice, once as text and once as the link target, so both places are
    // checked.
    constexpr std::string_view kParts = "[{{address}}|{{reason}}|{{retry}}]";
    EXPECT_EQ(render_problem_page(kParts, page_for(c.address, c.reason)), c.rendered);
}

// For javascript: and data: addresses only the link slot is emptied. The scheme check ignores
// case, since HTTPS in capitals is still linked.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileProblemPages,
    testing::Values(
        HostileCase{"MarkupInTheAddress", "http://h/\"><script>alert(1)</script>", "r",
                    "[http://h/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;|r|"
                    "http://h/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;]"},
        HostileCase{"MarkupInTheReason", "https://h/", "<img src=x onerror=alert(1)>",
                    "[https://h/|&lt;img src=x onerror=alert(1)&gt;|https://h/]"},
        HostileCase{"AScriptAddressIsNeverLinked", "javascript:alert(1)", "r", "[javascript:alert(1)|r|]"},
        HostileCase{"ADataAddressIsNeverLinked", "data:text/html,<b>", "r", "[data:text/html,&lt;b&gt;|r|]"},
        HostileCase{"ASchemeInCapitalsIsStillLinked", "HTTPS://h/?a=1&b='2'", "r",
                    "[HTTPS://h/?a=1&amp;b=&#39;2&#39;|r|HTTPS://h/?a=1&amp;b=&#39;2&#39;]"},
        HostileCase{"PlaceholdersInsideInsertedTextsStayText", "http://h/{{reason}}", "{{address}}{{retry}}",
                    "[http://h/{{reason}}|{{address}}{{retry}}|http://h/{{reason}}]"}),
    [](const testing::TestParamInfo<HostileCase>& param_info) { return std::string(param_info.param.name); });

struct ColourCase {
    const char* name;
    std::optional<context::Color> background;
    const char* rendered;
};

class ProblemPageColours : public testing::TestWithParam<ColourCase> {};

TEST_P(ProblemPageColours, KeepTheWindowsBackgroundWithReadableText) {
    ProblemPage page = page_for("https://h/");
    page.background = GetParam().background;
    // Background alpha is printed as alpha / 255 with three decimals, so 128 gives 0.502. The text
    // colour depends on alpha too: fully transparent black gets dark text, and half-transparent
    // black gets light text.
    EXPECT_EQ(render_problem_page("{{background}} {{foreground}}", page), GetParam().rendered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProblemPageColours,
    testing::Values(ColourCase{"WhiteWhenUnset", std::nullopt, "rgba(255, 255, 255, 1.000) #1e1e1e"},
                    ColourCase{"DarkGetsLightText", context::Color{20, 24, 30, 255}, "rgba(20, 24, 30, 1.000) #f4f4f4"},
                    ColourCase{"LightGetsDarkText", context::Color{230, 240, 200, 255},
                               "rgba(230, 240, 200, 1.000) #1e1e1e"},
                    ColourCase{"TransparentGetsDarkText", context::Color{0, 0, 0, 0}, "rgba(0, 0, 0, 0.000) #1e1e1e"},
                    ColourCase{"HalfSeeThroughDark", context::Color{0, 0, 0, 128}, "rgba(0, 0, 0, 0.502) #f4f4f4"}),
    [](const testing::TestParamInfo<ColourCase>& param_info) { return std::string(param_info.param.name); });

TEST(ProblemPage, TheEmbeddedPageShowsEverythingEscapedAndForbidsScripts) {
    // Without a template argument the built-in page is used, and no placeholder may remain in it.
    const std::string html = render_problem_page(page_for("http://127.0.0.1:1/app/?q=<x>", "Refused & gone"));
    EXPECT_EQ(html.find("{{"), std::string::npos);
    EXPECT_NE(html.find("Velmo could not reach the application"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"address\">http://127.0.0.1:1/app/?q=&lt;x&gt;</p>"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"reason\">Refused &amp; gone</p>"), std::string::npos);
    EXPECT_NE(html.find("href=\"http://127.0.0.1:1/app/?q=&lt;x&gt;\">Try again</a>"), std::string::npos);
    // The page's content policy allows no sources except inline styles, and no script element may
    // appear.
    EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

}  // namespace
}  // namespace velmo::shell
