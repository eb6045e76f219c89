// Every accepted spelling of every window-record field, written out here
// independently of the reader's own table, and the field it must set.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/window/window_record_fields.h"
#include "shell/window/window_record_reader.h"

namespace velmo::shell {
namespace {

using context::WindowDefinition;
using D = WindowDefinition;

// One row per field of the table below; the first test applies `expected` to a fresh definition of
// defaults and requires every spelling in `spellings`, read with `sample`, to give exactly that
// definition, and failures name the row by `spellings.front()`.
struct FieldSpellings {
    // The key first, then its other spellings.
    std::vector<std::string_view> spellings;
    // A value that differs from the field's default...
    nlohmann::json sample;
    // ...and what reading it must change in a definition of defaults.
    std::function<void(D&)> expected;
};

// Takes the Url alternative of the parse result with std::get, so a text the parser refuses throws
// std::bad_variant_access when the table is first built instead of yielding an expectation.
platform::Url url(std::string_view text) { return std::get<platform::Url>(platform::Url::parse(text)); }

// The 63 fields in their declared order, with the 101 spellings.
const std::vector<FieldSpellings>& field_spellings() {
    // Built once, on the first call, and shared by both tests. The braced samples become JSON
    // values: `{{"x", 5}, {"y", 6}}` is an object, the sixteen numbers are an array. Integer
    // samples such as 10 for "x" are expected as the double 10.0, so the reader must accept JSON
    // integers for those fields.
    static const std::vector<FieldSpellings> table = {
        {{"label"}, "settings", [](D& d) { d.label = "settings"; }},
        {{"create"}, false, [](D& d) { d.create = false; }},
        {{"url"}, "pages/settings.html", [](D& d) { d.url = context::AppPath{"pages/settings.html"}; }},
        {{"userAgent", "user-agent"}, "agent", [](D& d) { d.userAgent = "agent"; }},
        {{"dragDropEnabled", "drag-drop-enabled"}, false, [](D& d) { d.dragDropEnabled = false; }},
        {{"center"}, true, [](D& d) { d.center = true; }},
        {{"x"}, 10, [](D& d) { d.x = 10.0; }},
        {{"y"}, 20.5, [](D& d) { d.y = 20.5; }},
        {{"width"}, 1024, [](D& d) { d.width = 1024.0; }},
        {{"height"}, 768.5, [](D& d) { d.height = 768.5; }},
        {{"minWidth", "min-width"}, 300, [](D& d) { d.minWidth = 300.0; }},
        {{"minHeight", "min-height"}, 200, [](D& d) { d.minHeight = 200.0; }},
        {{"maxWidth", "max-width"}, 2000, [](D& d) { d.maxWidth = 2000.0; }},
        {{"maxHeight", "max-height"}, 1500, [](D& d) { d.maxHeight = 1500.0; }},
        {{"preventOverflow", "prevent-overflow"}, true, [](D& d) { d.preventOverflow = context::PreventOverflow{true}; }},
        {{"resizable"}, false, [](D& d) { d.resizable = false; }},
        {{"maximizable"}, false, [](D& d) { d.maximizable = false; }},
        {{"minimizable"}, false, [](D& d) { d.minimizable = false; }},
        {{"closable"}, false, [](D& d) { d.closable = false; }},
        {{"title"}, "Settings", [](D& d) { d.title = "Settings"; }},
        {{"fullscreen"}, true, [](D& d) { d.fullscreen = true; }},
        {{"focus"}, false, [](D& d) { d.focus = false; }},
        {{"focusable"}, false, [](D& d) { d.focusable = false; }},
        {{"transparent"}, true, [](D& d) { d.transparent = true; }},
        {{"maximized"}, true, [](D& d) { d.maximized = true; }},
        {{"visible"}, false, [](D& d) { d.visible = false; }},
        {{"decorations"}, false, [](D& d) { d.decorations = false; }},
        {{"alwaysOnBottom", "always-on-bottom"}, true, [](D& d) { d.alwaysOnBottom = true; }},
        {{"alwaysOnTop", "always-on-top"}, true, [](D& d) { d.alwaysOnTop = true; }},
        {{"visibleOnAllWorkspaces", "visible-on-all-workspaces"}, true, [](D& d) { d.visibleOnAllWorkspaces = true; }},
        {{"contentProtected", "content-protected"}, true, [](D& d) { d.contentProtected = true; }},
        {{"skipTaskbar", "skip-taskbar"}, true, [](D& d) { d.skipTaskbar = true; }},
        {{"windowClassname"}, "VelmoWindow", [](D& d) { d.windowClassname = "VelmoWindow"; }},
        {{"noRedirectionBitmap", "no-redirection-bitmap"}, true, [](D& d) { d.noRedirectionBitmap = true; }},
        {{"theme"}, "dark", [](D& d) { d.theme = context::Theme::dark; }},
        {{"titleBarStyle", "title-bar-style"}, "overlay", [](D& d) { d.titleBarStyle = context::TitleBarStyle::overlay; }},
        {{"trafficLightPosition", "traffic-light-position"},
         {{"x", 5}, {"y", 6}},
         [](D& d) { d.trafficLightPosition = context::LogicalPosition{5.0, 6.0}; }},
        {{"hiddenTitle", "hidden-title"}, true, [](D& d) { d.hiddenTitle = true; }},
        {{"acceptFirstMouse", "accept-first-mouse"}, true, [](D& d) { d.acceptFirstMouse = true; }},
        {{"tabbingIdentifier", "tabbing-identifier"}, "tabs", [](D& d) { d.tabbingIdentifier = "tabs"; }},
        {{"additionalBrowserArgs", "additional-browser-args"}, "--flag", [](D& d) { d.additionalBrowserArgs = "--flag"; }},
        {{"shadow"}, false, [](D& d) { d.shadow = false; }},
        {{"windowEffects", "window-effects"},
         {{"effects", {"blur"}}, {"radius", 4}},
         [](D& d) { d.windowEffects = context::WindowEffects{{"blur"}, std::nullopt, 4.0, std::nullopt, false}; }},
        {{"incognito"}, true, [](D& d) { d.incognito = true; }},
        {{"parent"}, "main", [](D& d) { d.parent = "main"; }},
        {{"proxyUrl", "proxy-url"}, "http://proxy.example:3128", [](D& d) { d.proxyUrl = url("http://proxy.example:3128"); }},
        {{"zoomHotkeysEnabled", "zoom-hotkeys-enabled"}, true, [](D& d) { d.zoomHotkeysEnabled = true; }},
        {{"browserExtensionsEnabled", "browser-extensions-enabled"}, true, [](D& d) { d.browserExtensionsEnabled = true; }},
        {{"useHttpsScheme", "use-https-scheme"}, true, [](D& d) { d.useHttpsScheme = true; }},
        {{"devtools"}, false, [](D& d) { d.devtools = false; }},
        {{"backgroundColor", "background-color"}, "#102030", [](D& d) { d.backgroundColor = context::Color{16, 32, 48, 255}; }},
        {{"backgroundThrottling", "background-throttling"},
         "suspend",
         [](D& d) { d.backgroundThrottling = context::BackgroundThrottlingPolicy::suspend; }},
        {{"javascriptDisabled", "javascript-disabled"}, true, [](D& d) { d.javascriptDisabled = true; }},
        {{"allowLinkPreview", "allow-link-preview"}, false, [](D& d) { d.allowLinkPreview = false; }},
        {{"disableInputAccessoryView", "disable-input-accessory-view", "disable_input_accessory_view"},
         true,
         [](D& d) { d.disableInputAccessoryView = true; }},
        {{"dataDirectory", "data-directory"}, "profiles/main", [](D& d) { d.dataDirectory = "profiles/main"; }},
        {{"dataStoreIdentifier", "data-store-identifier"},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         [](D& d) { d.dataStoreIdentifier = std::array<std::uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; }},
        {{"scrollBarStyle", "scroll-bar-style"}, "fluentOverlay", [](D& d) { d.scrollBarStyle = context::ScrollBarStyle::fluentOverlay; }},
        {{"limitNavigationsToAppBoundDomains", "limit-navigations-to-app-bound-domains"},
         true,
         [](D& d) { d.limitNavigationsToAppBoundDomains = true; }},
        {{"activityName", "activity-name"}, "activity", [](D& d) { d.activityName = "activity"; }},
        {{"createdByActivityName", "created-by-activity-name"}, "creator", [](D& d) { d.createdByActivityName = "creator"; }},
        {{"requestedBySceneIdentifier", "requested-by-scene-identifier"},
         "scene",
         [](D& d) { d.requestedBySceneIdentifier = "scene"; }},
        {{"generalAutofillEnabled", "general-autofill-enabled"}, false, [](D& d) { d.generalAutofillEnabled = false; }},
    };
    // A reference to the function-local static, so it stays valid for the rest of the run, as do
    // the string views it holds.
    return table;
}

// The baseline every expectation starts from: a default-constructed definition whose title is
// "Usher". A record holding only one key must read to this, so the reader must give "Usher" when
// "title" is absent. That is why the "title" row uses "Settings", a value that differs from it.
WindowDefinition defaults_of_the_json_form() {
    WindowDefinition definition;
    definition.title = "Usher";
    return definition;
}

// Each spelling is written as a one-key object. For example, {"user-agent":"agent"} must read to
// the baseline with only userAgent set to "agent".
TEST(WindowRecordSpellings, EachSpellingReadsItsField) {
    for (const FieldSpellings& field : field_spellings()) {
        // A fresh baseline for each field, so one row's change never carries into the next row's
        // expectation.
        WindowDefinition expected = defaults_of_the_json_form();
        field.expected(expected);
        // Without this guard, a sample equal to the default would let a reader that ignores the
        // key pass. ASSERT stops the whole test at the first such row.
        ASSERT_NE(expected, defaults_of_the_json_form()) << field.spellings.front() << ": sample is the default";
        for (const std::string_view spelling : field.spellings) {
            // dump() with no indent gives the compact text form, e.g. {"x":10}.
            const std::string text = nlohmann::json{{spelling, field.sample}}.dump();
            const WindowRecordResult result = read_window_record(text);
            // A record the reader refuses is reported together with its text and the reader's
            // description.
            if (const auto* error = std::get_if<WindowRecordError>(&result)) {
                ADD_FAILURE() << text << " -> " << error->description;
                // Goes on to the next spelling, so every refused spelling of the table shows up in
                // one run rather than only the first.
                continue;
            }
            // Compares the whole definition, so a spelling that sets the wrong field, or sets an
            // extra one, fails as well as one that sets nothing.
            EXPECT_EQ(std::get<WindowDefinition>(result), expected) << text;
        }
    }
}

// The reverse check of the first test: the reader's keys and other spellings, taken as a set, must
// equal the spellings written here. A spelling the reader gains without a row here fails, and so
// does a row spelling the reader lacks.
TEST(WindowRecordSpellings, TheReaderAcceptsNoOtherSpelling) {
    // A std::set drops duplicates, so this compares which spellings exist, not how often each one
    // is listed.
    std::set<std::string_view> written;
    for (const FieldSpellings& field : field_spellings()) written.insert(field.spellings.begin(), field.spellings.end());
    std::set<std::string_view> accepted;
    // Goes over the reader's own field table, which the first test never consults.
    for (const window_record::Field& field : window_record::fields()) {
        accepted.insert(field.key);
        for (const std::string_view other : field.other_spellings) {
            // Empty entries in other_spellings are not spellings, so they are left out of the set
            // and need no row here.
            if (!other.empty()) accepted.insert(other);
        }
    }
    // On failure, gtest prints both sets, which shows the spellings present on only one side.
    EXPECT_EQ(accepted, written);
}

}  // namespace
}  // namespace velmo::shell
