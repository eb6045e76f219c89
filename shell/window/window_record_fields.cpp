/*
 * Defines the window record's field table: each entry pairs a JSON key and up to two other
 * spellings with a setter that reads the value into a WindowDefinition member. The setters come
 * from two templates, each taking a member pointer and a reader function. set_value stores what
 * the reader returns or passes its ValueError on, and set_optional first turns JSON null into an
 * absent member. fields exposes the table in its order, and field_for_spelling looks a key up by
 * its exact spelling.
 */
#include "shell/window/window_record_fields.h"

#include <utility>

namespace velmo::shell::window_record {

namespace {

using context::WindowDefinition;

// Member points to a WindowDefinition member, and Reader returns a variant whose first alternative
// is the value. The member is written only when reading succeeds, so a failed field keeps its
// previous value.
template <auto Member, auto Reader>
std::optional<ValueError> set_value(const nlohmann::json& value, WindowDefinition& definition) {
    auto read = Reader(value);
    if (auto* error = std::get_if<ValueError>(&read)) return std::move(*error);
    // Assigning from the moved variant moves a read string into the member.
    definition.*Member = std::get<0>(std::move(read));
    return std::nullopt;
}

// Null leaves an optional field absent.
template <auto Member, auto Reader>
std::optional<ValueError> set_optional(const nlohmann::json& value, WindowDefinition& definition) {
    // The reset also clears any default the definition already held, and the reader never sees
    // null.
    if (value.is_null()) {
        (definition.*Member).reset();
        return std::nullopt;
    }
    return set_value<Member, Reader>(value, definition);
}

// These shorthands name a setter for the common readers; each instantiation is one function, so
// the table holds plain function pointers.
template <auto Member>
constexpr FieldSetter flag = &set_value<Member, &read_flag>;
template <auto Member>
constexpr FieldSetter number = &set_value<Member, &read_number>;
template <auto Member>
constexpr FieldSetter optional_flag = &set_optional<Member, &read_flag>;
template <auto Member>
constexpr FieldSetter optional_number = &set_optional<Member, &read_number>;
template <auto Member>
constexpr FieldSetter optional_text = &set_optional<Member, &read_text>;

using D = WindowDefinition;

// The array size is kFieldCount, so adding a field means raising that count. Keys are the
// camelCase names, other_spellings hold kebab-case forms, and one field also accepts a snake_case
// one. Unused spelling slots are empty string_views, which never match because field_for_spelling
// refuses an empty spelling first.
const std::array<Field, kFieldCount> kFields{{
    {"label", {}, &set_value<&D::label, &read_text>},
    {"create", {}, flag<&D::create>},
    {"url", {}, &set_value<&D::url, &read_window_address>},
    {"userAgent", {"user-agent"}, optional_text<&D::userAgent>},
    {"dragDropEnabled", {"drag-drop-enabled"}, flag<&D::dragDropEnabled>},
    {"center", {}, flag<&D::center>},
    {"x", {}, optional_number<&D::x>},
    {"y", {}, optional_number<&D::y>},
    {"width", {}, number<&D::width>},
    {"height", {}, number<&D::height>},
    {"minWidth", {"min-width"}, optional_number<&D::minWidth>},
    {"minHeight", {"min-height"}, optional_number<&D::minHeight>},
    {"maxWidth", {"max-width"}, optional_number<&D::maxWidth>},
    {"maxHeight", {"max-height"}, optional_number<&D::maxHeight>},
    {"preventOverflow", {"prevent-overflow"}, &set_optional<&D::preventOverflow, &read_prevent_overflow>},
    {"resizable", {}, flag<&D::resizable>},
    {"maximizable", {}, flag<&D::maximizable>},
    {"minimizable", {}, flag<&D::minimizable>},
    {"closable", {}, flag<&D::closable>},
    {"title", {}, &set_value<&D::title, &read_text>},
    {"fullscreen", {}, flag<&D::fullscreen>},
    {"focus", {}, flag<&D::focus>},
    {"focusable", {}, flag<&D::focusable>},
    {"transparent", {}, flag<&D::transparent>},
    {"maximized", {}, flag<&D::maximized>},
    {"visible", {}, flag<&D::visible>},
    {"decorations", {}, flag<&D::decorations>},
    {"alwaysOnBottom", {"always-on-bottom"}, flag<&D::alwaysOnBottom>},
    {"alwaysOnTop", {"always-on-top"}, flag<&D::alwaysOnTop>},
    {"visibleOnAllWorkspaces", {"visible-on-all-workspaces"}, flag<&D::visibleOnAllWorkspaces>},
    {"contentProtected", {"content-protected"}, flag<&D::contentProtected>},
    {"skipTaskbar", {"skip-taskbar"}, flag<&D::skipTaskbar>},
    {"windowClassname", {}, optional_text<&D::windowClassname>},
    {"noRedirectionBitmap", {"no-redirection-bitmap"}, flag<&D::noRedirectionBitmap>},
    {"theme", {}, &set_optional<&D::theme, &read_theme>},
    {"titleBarStyle", {"title-bar-style"}, &set_value<&D::titleBarStyle, &read_title_bar_style>},
    {"trafficLightPosition", {"traffic-light-position"},
     &set_optional<&D::trafficLightPosition, &read_logical_position>},
    {"hiddenTitle", {"hidden-title"}, flag<&D::hiddenTitle>},
    {"acceptFirstMouse", {"accept-first-mouse"}, flag<&D::acceptFirstMouse>},
    {"tabbingIdentifier", {"tabbing-identifier"}, optional_text<&D::tabbingIdentifier>},
    {"additionalBrowserArgs", {"additional-browser-args"}, optional_text<&D::additionalBrowserArgs>},
    {"shadow", {}, flag<&D::shadow>},
    {"windowEffects", {"window-effects"}, &set_optional<&D::windowEffects, &read_window_effects>},
    {"incognito", {}, flag<&D::incognito>},
    {"parent", {}, optional_text<&D::parent>},
    {"proxyUrl", {"proxy-url"}, &set_optional<&D::proxyUrl, &read_absolute_address>},
    {"zoomHotkeysEnabled", {"zoom-hotkeys-enabled"}, flag<&D::zoomHotkeysEnabled>},
    {"browserExtensionsEnabled", {"browser-extensions-enabled"}, flag<&D::browserExtensionsEnabled>},
    {"useHttpsScheme", {"use-https-scheme"}, flag<&D::useHttpsScheme>},
    {"devtools", {}, optional_flag<&D::devtools>},
    {"backgroundColor", {"background-color"}, &set_optional<&D::backgroundColor, &read_color>},
    {"backgroundThrottling", {"background-throttling"},
     &set_optional<&D::backgroundThrottling, &read_throttling_policy>},
    {"javascriptDisabled", {"javascript-disabled"}, flag<&D::javascriptDisabled>},
    {"allowLinkPreview", {"allow-link-preview"}, flag<&D::allowLinkPreview>},
    {"disableInputAccessoryView", {"disable-input-accessory-view", "disable_input_accessory_view"},
     flag<&D::disableInputAccessoryView>},
    {"dataDirectory", {"data-directory"}, &set_optional<&D::dataDirectory, &read_text>},
    {"dataStoreIdentifier", {"data-store-identifier"}, &set_optional<&D::dataStoreIdentifier, &read_sixteen_bytes>},
    {"scrollBarStyle", {"scroll-bar-style"}, &set_value<&D::scrollBarStyle, &read_scroll_bar_style>},
    {"limitNavigationsToAppBoundDomains", {"limit-navigations-to-app-bound-domains"},
     flag<&D::limitNavigationsToAppBoundDomains>},
    {"activityName", {"activity-name"}, optional_text<&D::activityName>},
    {"createdByActivityName", {"created-by-activity-name"}, optional_text<&D::createdByActivityName>},
    {"requestedBySceneIdentifier", {"requested-by-scene-identifier"}, optional_text<&D::requestedBySceneIdentifier>},
    {"generalAutofillEnabled", {"general-autofill-enabled"}, flag<&D::generalAutofillEnabled>},
}};

}  // namespace

// This returns the one static table, so the Field pointers taken from it stay valid and comparable
// for the program's life.
const std::array<Field, kFieldCount>& fields() { return kFields; }

// A linear scan over all 63 fields that checks each key before its other spellings; the first
// match wins, so "min-width" returns the minWidth field.
const Field* field_for_spelling(std::string_view spelling) {
    // Without this check, an empty key would match the empty unused spelling slots.
    if (spelling.empty()) return nullptr;
    for (const Field& field : kFields) {
        // The comparison keeps case, so "MinWidth" finds no field.
        if (field.key == spelling) return &field;
        for (const std::string_view other : field.other_spellings) {
            if (other == spelling) return &field;
        }
    }
    return nullptr;
}

}  // namespace velmo::shell::window_record
