/*
 * Exercises the reader that turns a JSON window record into a WindowDefinition. It covers defaults
 * for an empty object, every accepted spelling of every field, and value shapes such as flags,
 * margins, colours and addresses. It also checks the exact error text for duplicates, unknown
 * keys, wrong types, deep nesting, NUL bytes and oversized input. The field table from
 * window_record_fields drives the spelling tests, and a sample map keyed by each field's main key
 * supplies a non-default value for each field. read_ok and error_of unwrap the result variant, so
 * tests compare plain values or message strings.
 */
#include "shell/window/window_record_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/window/window_record_fields.h"

namespace velmo::shell {
namespace {

using context::WindowDefinition;

// Reports a non-fatal failure with the input and message, then returns a default-constructed
// definition. The calling test keeps running, and its own checks report the difference.
WindowDefinition read_ok(const std::string& text) {
    WindowRecordResult result = read_window_record(text);
    if (auto* error = std::get_if<WindowRecordError>(&result)) {
        ADD_FAILURE() << text << " -> " << error->description;
        return {};
    }
    return std::get<WindowDefinition>(std::move(result));
}

// Returns a sentinel text when reading succeeds, so a comparison against an expected error fails
// with a visible message rather than an empty string.
std::string error_of(const std::string& text) {
    const WindowRecordResult result = read_window_record(text);
    const auto* error = std::get_if<WindowRecordError>(&result);
    return error ? error->description : "read without error";
}

// The reader's result for "{}" equals a default-constructed definition with only the title set, as
// the next test checks. This is the baseline for every "left unchanged" comparison.
WindowDefinition defaults_of_the_json_form() {
    WindowDefinition definition;
    definition.title = "Usher";
    return definition;
}

TEST(WindowRecordReader, EmptyObjectGivesTheDefaults) {
    const WindowDefinition definition = read_ok("{}");
    EXPECT_EQ(definition, defaults_of_the_json_form());
    EXPECT_EQ(definition.label, "main");
    EXPECT_TRUE(definition.create);
    EXPECT_EQ(definition.url, context::WindowAddress{context::AppPath{"index.html"}});
    EXPECT_EQ(definition.width, 800.0);
    EXPECT_EQ(definition.height, 600.0);
    EXPECT_EQ(definition.title, "Usher");
    EXPECT_FALSE(definition.minWidth.has_value());
    EXPECT_FALSE(definition.theme.has_value());
    EXPECT_FALSE(definition.devtools.has_value());
}

// A value for each field that differs from its default.
const std::map<std::string_view, nlohmann::json>& sample_values() {
    // Keyed by each field's main key. EverySpellingSetsItsField looks values up with at(), which
    // throws for a field that has no sample. The size check against kFieldCount catches a count
    // that differs from the table.
    static const std::map<std::string_view, nlohmann::json> samples = {
        {"label", "settings"},
        {"create", false},
        {"url", "https://example.com/"},
        {"userAgent", "agent"},
        {"dragDropEnabled", false},
        {"center", true},
        {"x", 10},
        {"y", 20.5},
        {"width", 1024},
        {"height", 768.5},
        {"minWidth", 300},
        {"minHeight", 200},
        {"maxWidth", 2000},
        {"maxHeight", 1500},
        {"preventOverflow", true},
        {"resizable", false},
        {"maximizable", false},
        {"minimizable", false},
        {"closable", false},
        {"title", "Settings"},
        {"fullscreen", true},
        {"focus", false},
        {"focusable", false},
        {"transparent", true},
        {"maximized", true},
        {"visible", false},
        {"decorations", false},
        {"alwaysOnBottom", true},
        {"alwaysOnTop", true},
        {"visibleOnAllWorkspaces", true},
        {"contentProtected", true},
        {"skipTaskbar", true},
        {"windowClassname", "VelmoWindow"},
        {"noRedirectionBitmap", true},
        {"theme", "light"},
        {"titleBarStyle", "overlay"},
        {"trafficLightPosition", {{"x", 5}, {"y", 6}}},
        {"hiddenTitle", true},
        {"acceptFirstMouse", true},
        {"tabbingIdentifier", "tabs"},
        {"additionalBrowserArgs", "--flag"},
        {"shadow", false},
        {"windowEffects", {{"effects", {"blur"}}, {"radius", 4}}},
        {"incognito", true},
        {"parent", "main"},
        {"proxyUrl", "http://proxy.example:3128"},
        {"zoomHotkeysEnabled", true},
        {"browserExtensionsEnabled", true},
        {"useHttpsScheme", true},
        {"devtools", false},
        {"backgroundColor", "#102030"},
        {"backgroundThrottling", "suspend"},
        {"javascriptDisabled", true},
        {"allowLinkPreview", false},
        {"disableInputAccessoryView", true},
        {"dataDirectory", "profiles/main"},
        {"dataStoreIdentifier", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"scrollBarStyle", "fluentOverlay"},
        {"limitNavigationsToAppBoundDomains", true},
        {"activityName", "activity"},
        {"createdByActivityName", "creator"},
        {"requestedBySceneIdentifier", "scene"},
        {"generalAutofillEnabled", false},
    };
    return samples;
}

TEST(WindowRecordReader, AcceptsExactlyTheHundredAndOneSpellings) {
    // Counts each field's main key plus its non-empty alternate spellings. Empty entries in
    // other_spellings are skipped, so they add nothing to the total of 101.
    std::size_t spellings = 0;
    for (const window_record::Field& field : window_record::fields()) {
        ++spellings;
        for (const std::string_view other : field.other_spellings) spellings += other.empty() ? 0 : 1;
    }
    EXPECT_EQ(spellings, 101u);
    EXPECT_EQ(sample_values().size(), window_record::kFieldCount);
}

TEST(WindowRecordReader, EverySpellingSetsItsField) {
    for (const window_record::Field& field : window_record::fields()) {
        const nlohmann::json& sample = sample_values().at(field.key);
        // A one-key object read through the main key must move the definition away from the
        // defaults. This proves both that the sample differs from the default and that the key
        // reaches its field.
        const WindowDefinition by_key = read_ok(nlohmann::json{{field.key, sample}}.dump());
        EXPECT_NE(by_key, defaults_of_the_json_form()) << field.key << " left the definition unchanged";
        for (const std::string_view other : field.other_spellings) {
            if (other.empty()) continue;
            // Every alternate spelling with the same value must give exactly the same definition
            // as the main key.
            EXPECT_EQ(read_ok(nlohmann::json{{other, sample}}.dump()), by_key) << other;
        }
    }
}

TEST(WindowRecordReader, ReadsAFullRecord) {
    // Mixes main and alternate spellings in one record. "Dark" and "Transparent" show
    // case-insensitive words, and a three-number colour gets an alpha of 255.
    const WindowDefinition definition = read_ok(R"({
        "label": "settings", "title": "Settings", "url": "settings.html", "width": 640, "height": 480,
        "min-width": 320, "minHeight": 240, "x": 10, "y": 20, "center": false, "resizable": false,
        "theme": "Dark", "title-bar-style": "Transparent", "preventOverflow": {"width": 8, "height": 16},
        "trafficLightPosition": {"x": 12, "y": 18.5}, "backgroundColor": [1, 2, 3],
        "dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255], "devtools": true})");
    EXPECT_EQ(definition.label, "settings");
    EXPECT_EQ(definition.title, "Settings");
    EXPECT_EQ(definition.url, context::WindowAddress{context::AppPath{"settings.html"}});
    EXPECT_EQ(definition.width, 640.0);
    EXPECT_EQ(definition.height, 480.0);
    EXPECT_EQ(definition.minWidth, 320.0);
    EXPECT_EQ(definition.minHeight, 240.0);
    EXPECT_EQ(definition.x, 10.0);
    EXPECT_EQ(definition.y, 20.0);
    EXPECT_FALSE(definition.resizable);
    EXPECT_EQ(definition.theme, context::Theme::dark);
    EXPECT_EQ(definition.titleBarStyle, context::TitleBarStyle::transparent);
    EXPECT_EQ(definition.preventOverflow, context::PreventOverflow{(context::OverflowMargin{8, 16})});
    EXPECT_EQ(definition.trafficLightPosition, (context::LogicalPosition{12.0, 18.5}));
    EXPECT_EQ(definition.backgroundColor, (context::Color{1, 2, 3, 255}));
    ASSERT_TRUE(definition.dataStoreIdentifier.has_value());
    EXPECT_EQ(definition.dataStoreIdentifier->back(), 255);
    EXPECT_EQ(definition.devtools, true);
}

TEST(WindowRecordReader, NullLeavesOptionalFieldsAbsent) {
    // Null on an optional field leaves it absent, so the whole record reads back as the defaults.
    // Non-optional fields such as width and label refuse null, as the WrongValues cases show.
    const WindowDefinition definition = read_ok(
        R"({"x": null, "minWidth": null, "user-agent": null, "theme": null, "devtools": null,
            "preventOverflow": null, "trafficLightPosition": null, "backgroundThrottling": null,
            "proxyUrl": null, "dataDirectory": null, "windowEffects": null, "backgroundColor": null})");
    EXPECT_EQ(definition, defaults_of_the_json_form());
}

struct ErrorCase {
    std::string input;
    std::string description;
};

// gtest prints a parameter with this when reporting a failure. Cutting the input to 80 characters
// keeps the 300-bracket case from flooding the log.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.input.substr(0, 80); }

class WindowRecordErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WindowRecordErrors, AreRefusedWithAClearError) {
    EXPECT_EQ(error_of(GetParam().input), GetParam().description);
}

// Two spellings of one field are refused whether the values match or not. The message lists the
// spellings in byte order, which is why "min-width" comes first although it was given second. A
// literal key repeated in one object is refused too, including inside a nested object.
INSTANTIATE_TEST_SUITE_P(
    DuplicateFields, WindowRecordErrors,
    ::testing::Values(
        ErrorCase{R"({"minWidth": 300, "min-width": 300})",
                  R"(window record: field "minWidth" given twice, as "min-width" and "minWidth")"},
        ErrorCase{R"({"disableInputAccessoryView": true, "disable_input_accessory_view": true})",
                  R"(window record: field "disableInputAccessoryView" given twice, as "disableInputAccessoryView" and "disable_input_accessory_view")"},
        ErrorCase{R"({"disable-input-accessory-view": true, "disable_input_accessory_view": false})",
                  R"(window record: field "disableInputAccessoryView" given twice, as "disable-input-accessory-view" and "disable_input_accessory_view")"},
        ErrorCase{R"({"label": "a", "label": "b"})", R"(window record: key "label" given twice in one object)"},
        ErrorCase{R"({"trafficLightPosition": {"x": 1, "x": 2, "y": 3}})",
                  R"(window record: key "x" given twice in one object)"}));

// Key matching is exact. A change of letter case, an underscore form for a field that has none,
// and the empty key are all unknown.
INSTANTIATE_TEST_SUITE_P(
    UnknownKeys, WindowRecordErrors,
    ::testing::Values(ErrorCase{R"({"minwidth": 300})", R"(window record: unknown key "minwidth")"},
                      ErrorCase{R"({"MinWidth": 300})", R"(window record: unknown key "MinWidth")"},
                      ErrorCase{R"({"min_width": 300})", R"(window record: unknown key "min_width")"},
                      ErrorCase{R"({"Label": "main"})", R"(window record: unknown key "Label")"},
                      ErrorCase{R"({"": 1})", R"(window record: unknown key "")"},
                      ErrorCase{R"({"fileDropEnabled": true})", R"(window record: unknown key "fileDropEnabled")"}));

// Messages name the field by its main key and add the spelling used when it differs, as in the
// min-height case. Nested values report the inner key. Margins take integers from 0 to 4294967295
// and colour parts from 0 to 255, so -4 and 256 are refused.
INSTANTIATE_TEST_SUITE_P(
    WrongValues, WindowRecordErrors,
    ::testing::Values(
        ErrorCase{R"({"width": null})", R"(window record: field "width": expected a number, found null)"},
        ErrorCase{R"({"width": "800"})", R"(window record: field "width": expected a number, found string "800")"},
        ErrorCase{R"({"create": 1})", R"(window record: field "create": expected a boolean, found number)"},
        ErrorCase{R"({"min-height": true})",
                  R"(window record: field "minHeight" (as "min-height"): expected a number, found boolean)"},
        ErrorCase{R"({"label": null})", R"(window record: field "label": expected a string, found null)"},
        ErrorCase{R"({"url": 3})", R"(window record: field "url": expected a string, found number)"},
        ErrorCase{R"({"theme": 1})", R"(window record: field "theme": expected a string, found number)"},
        ErrorCase{R"({"titleBarStyle": null})",
                  R"(window record: field "titleBarStyle": expected a string, found null)"},
        ErrorCase{R"({"scrollBarStyle": "Default"})",
                  R"(window record: field "scrollBarStyle": expected "default" or "fluentOverlay", found string "Default")"},
        ErrorCase{R"({"backgroundThrottling": "paused"})",
                  R"(window record: field "backgroundThrottling": expected "disabled", "suspend" or "throttle", found string "paused")"},
        ErrorCase{R"({"preventOverflow": {"width": 4}})",
                  R"(window record: field "preventOverflow": missing key "height")"},
        ErrorCase{R"({"preventOverflow": {"width": -4, "height": 4}})",
                  R"(window record: field "preventOverflow": "width": expected an integer from 0 to 4294967295, found number)"},
        ErrorCase{R"({"preventOverflow": {"width": 4, "height": 4, "depth": 1}})",
                  R"(window record: field "preventOverflow": unknown key "depth")"},
        ErrorCase{R"({"preventOverflow": "yes"})",
                  R"(window record: field "preventOverflow": expected a boolean or an object, found string "yes")"},
        ErrorCase{R"({"trafficLightPosition": {"x": 1}})",
                  R"(window record: field "trafficLightPosition": missing key "y")"},
        ErrorCase{R"({"trafficLightPosition": [1, 2]})",
                  R"(window record: field "trafficLightPosition": expected an object, found array)"},
        ErrorCase{R"({"proxyUrl": "localhost"})",
                  R"(window record: field "proxyUrl": not an absolute address: relative address without a base: "localhost")"},
        ErrorCase{R"({"backgroundColor": "red"})",
                  R"(window record: field "backgroundColor": expected "#rrggbb" or "#rrggbbaa", found "red")"},
        ErrorCase{R"({"backgroundColor": [1, 2, 256]})",
                  R"(window record: field "backgroundColor": colour: expected an integer from 0 to 255, found number)"},
        ErrorCase{R"({"dataStoreIdentifier": [1, 2, 3]})",
                  R"(window record: field "dataStoreIdentifier": expected a list of 16 numbers, found array)"},
        ErrorCase{R"({"windowEffects": {"effects": "blur"}})",
                  R"(window record: field "windowEffects": "effects": expected a list, found string "blur")"}));

// The top level must be an object. 300 nested brackets exceed the 16-level limit and give the
// nesting error instead of a JSON result.
INSTANTIATE_TEST_SUITE_P(
    MalformedInput, WindowRecordErrors,
    ::testing::Values(ErrorCase{"[]", "window record: expected an object, found array"},
                      ErrorCase{R"("main")", "window record: expected an object, found string"},
                      ErrorCase{"null", "window record: expected an object, found null"},
                      ErrorCase{std::string(300, '[') + std::string(300, ']'),
                                "window record: nesting deeper than 16 levels"}));

// A NUL byte would end the JSON parser's input early; nothing after it may be
// ignored.
INSTANTIATE_TEST_SUITE_P(
    NulBytes, WindowRecordErrors,
    ::testing::Values(
        ErrorCase{std::string("{}\0 x", 5), "window record: invalid JSON: NUL byte at offset 2"},
        ErrorCase{std::string("{\"width\":1}\0{\"width\":2}", 23),
                  "window record: invalid JSON: NUL byte at offset 11"},
        ErrorCase{std::string("{\"width\":1}\0\xff\xfe", 14), "window record: invalid JSON: NUL byte at offset 11"},
        ErrorCase{std::string("{}\0", 3), "window record: invalid JSON: NUL byte at offset 2"},
        ErrorCase{std::string("\0{}", 3), "window record: invalid JSON: NUL byte at offset 0"},
        ErrorCase{std::string("{} \n\0", 5), "window record: invalid JSON: NUL byte at offset 4"},
        ErrorCase{std::string("{\"width\":\0 1}", 13), "window record: invalid JSON: NUL byte at offset 9"},
        ErrorCase{std::string("{\"title\":\"a\0b\"}", 15), "window record: invalid JSON: NUL byte at offset 11"}));

TEST(WindowRecordReader, AnEscapedNulInsideAStringIsText) {
    EXPECT_EQ(read_ok(R"({"title": "a\u0000b"})").title, std::string("a\0b", 3));
}

TEST(WindowRecordReader, InvalidJsonIsAnErrorNotACrash) {
    // Covers empty and truncated text, a missing value, an invalid UTF-8 byte, a number too large
    // for a double, a second top-level value and a raw NUL inside a string. Each must come back as
    // an invalid-JSON error.
    const std::string inputs[] = {"", "{", "{\"label\": }", "{\"label\": \"main\"", "{\"label\": \"\xff\"}",
                                  "{\"width\": 1e999}", "{} {}", std::string("{\"label\": \"a\0b\"}", 16)};
    for (const std::string& input : inputs) {
        EXPECT_NE(error_of(input).find("window record: invalid JSON"), std::string::npos) << input;
    }
}

TEST(WindowRecordReader, RefusesOversizedInputBeforeParsing) {
    // The title alone is kMaxWindowRecordBytes long, so the wrapping braces and key push the whole
    // text past the limit by a few bytes.
    const std::string padded = "{\"title\": \"" + std::string(kMaxWindowRecordBytes, 'a') + "\"}";
    EXPECT_NE(error_of(padded).find("exceed the limit"), std::string::npos);
}

struct WordCase {
    nlohmann::json word;
    std::optional<context::Theme> theme;
};

TEST(WindowRecordReader, ThemeWords) {
    // Only "dark", in any letter case, gives the dark theme. Every other string, including the
    // empty one, gives light, and null leaves the theme absent.
    const WordCase cases[] = {
        {"dark", context::Theme::dark},   {"DARK", context::Theme::dark},   {"Dark", context::Theme::dark},
        {"light", context::Theme::light}, {"darker", context::Theme::light}, {"", context::Theme::light},
        {"dunkel", context::Theme::light}, {nullptr, std::nullopt},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(read_ok(nlohmann::json{{"theme", c.word}}.dump()).theme, c.theme) << c.word;
    }
}

TEST(WindowRecordReader, TitleBarStyleWords) {
    // Overlay and transparent match in any letter case. Any other word, such as "visible" or the
    // near miss "overlays", falls back to standard. Each word is tried under both spellings of the
    // key.
    const std::pair<std::string, context::TitleBarStyle> cases[] = {
        {"Overlay", context::TitleBarStyle::overlay},        {"overlay", context::TitleBarStyle::overlay},
        {"TRANSPARENT", context::TitleBarStyle::transparent}, {"transparent", context::TitleBarStyle::transparent},
        {"visible", context::TitleBarStyle::standard},       {"standard", context::TitleBarStyle::standard},
        {"overlays", context::TitleBarStyle::standard},
    };
    for (const auto& [word, style] : cases) {
        EXPECT_EQ(read_ok(nlohmann::json{{"titleBarStyle", word}}.dump()).titleBarStyle, style) << word;
        EXPECT_EQ(read_ok(nlohmann::json{{"title-bar-style", word}}.dump()).titleBarStyle, style) << word;
    }
}

TEST(WindowRecordReader, ScrollBarAndThrottlingWords) {
    // Unlike theme and title bar words, these must match exactly: "Default" is refused in
    // WrongValues.
    EXPECT_EQ(read_ok(R"({"scrollBarStyle": "default"})").scrollBarStyle, context::ScrollBarStyle::defaultStyle);
    EXPECT_EQ(read_ok(R"({"scroll-bar-style": "fluentOverlay"})").scrollBarStyle,
              context::ScrollBarStyle::fluentOverlay);
    EXPECT_EQ(read_ok(R"({"backgroundThrottling": "disabled"})").backgroundThrottling,
              context::BackgroundThrottlingPolicy::disabled);
    EXPECT_EQ(read_ok(R"({"background-throttling": "throttle"})").backgroundThrottling,
              context::BackgroundThrottlingPolicy::throttle);
}

TEST(WindowRecordReader, PreventOverflowTakesAFlagOrAMargin) {
    // A flag is stored as given, and an object becomes a margin. The largest accepted value,
    // 4294967295, reads back intact.
    EXPECT_EQ(read_ok(R"({"preventOverflow": false})").preventOverflow, context::PreventOverflow{false});
    EXPECT_EQ(read_ok(R"({"prevent-overflow": true})").preventOverflow, context::PreventOverflow{true});
    EXPECT_EQ(read_ok(R"({"preventOverflow": {"width": 0, "height": 4294967295}})").preventOverflow,
              context::PreventOverflow{(context::OverflowMargin{0, 4294967295u})});
}

TEST(WindowRecordReader, UrlCases) {
    using context::AppPath;
    using context::CustomSchemeAddress;
    using context::ExternalAddress;
    struct Case {
        std::string text;
        std::size_t expected_case;  // index in WindowAddress
        std::string expected_text;
    };
    const Case cases[] = {
        {"https://example.com/app/page", 0, "https://example.com/app/page"},
        {"HTTP://Example.com", 0, "http://example.com/"},
        {"ftp://files.example.com/readme.txt", 2, "ftp://files.example.com/readme.txt"},
        {"velmo-app://localhost/index.html", 2, "velmo-app://localhost/index.html"},
        {"mailto:someone@example.com", 2, "mailto:someone@example.com"},
        {"pages/settings.html", 1, "pages/settings.html"},
        {"./index.html", 1, "./index.html"},
        {"index.html", 1, "index.html"},
        {"/absolute/path.html", 1, "/absolute/path.html"},
        {"https://", 1, "https://"},
    };
    for (const Case& c : cases) {
        const context::WindowAddress url = read_ok(nlohmann::json{{"url", c.text}}.dump()).url;
        EXPECT_EQ(url.index(), c.expected_case) << c.text;
        // An app path is compared through its path's string(), while both address alternatives
        // expose text() on their parsed address.
        const std::string text = std::visit(
            [](const auto& address) {
                if constexpr (std::is_same_v<std::decay_t<decltype(address)>, AppPath>) {
                    return address.path.string();
                } else {
                    return address.address.text();
                }
            },
            url);
        EXPECT_EQ(text, c.expected_text);
    }
}

}  // namespace
}  // namespace velmo::shell
