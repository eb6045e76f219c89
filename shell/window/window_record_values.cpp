/*
 * Turns single JSON values of a window record into typed context values, each reader returning the
 * value or a ValueError whose reason says what was expected and what was found. Record-shaped
 * values are first checked by check_record for unknown and missing keys, then read member by
 * member through read_member or read_optional_member, which put the key in front of any reason.
 * Word-valued settings are matched in one of two ways: theme and title bar are lowercased, and
 * unknown words fall back to a default; scroll bar and throttling need the exact spelling, or they
 * fail.
 */
#include "shell/window/window_record_values.h"

#include <cmath>
#include <set>
#include <string_view>
#include <vector>

namespace velmo::shell::window_record {

namespace {

// Long texts are cut in error messages.
constexpr std::size_t kQuotedTextLimit = 64;

// Builds the shared error text. For a string it also quotes the text: a 70-character string shows
// its first 64 characters and "...", so `expected an object, found string "abc"` is the form for
// short ones.
ValueError expected(std::string_view what, const nlohmann::json& value) {
    std::string found = json_type_name(value);
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        found += text.size() > kQuotedTextLimit ? " \"" + text.substr(0, kQuotedTextLimit) + "...\""
                                                : " \"" + text + "\"";
    }
    return ValueError{"expected " + std::string(what) + ", found " + found};
}

// Only ASCII A to Z change; every other byte, including those of multi-byte UTF-8 sequences, is
// kept as it is.
std::string lowercase_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// An integer from `low` to `high`, written as a JSON number without fraction.
ValueResult<std::uint64_t> read_integer(const nlohmann::json& value, std::uint64_t low, std::uint64_t high) {
    // The range is spelled into the message up front, so every failing path below reports the same
    // bounds, for example "an integer from 0 to 255".
    const std::string what = "an integer from " + std::to_string(low) + " to " + std::to_string(high);
    // Non-negative integers are handled here. A signed integer matches neither branch and is
    // refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number >= low && number <= high) return number;
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == std::floor(number) && number >= static_cast<double>(low) && number <= static_cast<double>(high)) {
            return static_cast<std::uint64_t>(number);
        }
    }
    return expected(what, value);
}

ValueResult<std::uint8_t> read_byte(const nlohmann::json& value) {
    ValueResult<std::uint64_t> number = read_integer(value, 0, 255);
    // The error is moved on unchanged, so a bad byte reports the 0 to 255 range.
    if (auto* error = std::get_if<ValueError>(&number)) return std::move(*error);
    return static_cast<std::uint8_t>(std::get<std::uint64_t>(number));
}

ValueResult<std::uint32_t> read_u32(const nlohmann::json& value) {
    ValueResult<std::uint64_t> number = read_integer(value, 0, 0xffffffffULL);
    if (auto* error = std::get_if<ValueError>(&number)) return std::move(*error);
    return static_cast<std::uint32_t>(std::get<std::uint64_t>(number));
}

// Checks that `value` is an object holding only `allowed` keys and all `required` ones.
std::optional<ValueError> check_record(const nlohmann::json& value, const std::set<std::string_view>& allowed,
                                       const std::vector<std::string_view>& required) {
    // Keys are checked before required keys, so an object with both an unknown key and a missing
    // one reports the unknown key. An empty `required` makes every key optional.
    if (!value.is_object()) return expected("an object", value);
    for (const auto& [key, member] : value.items()) {
        if (!allowed.contains(key)) return ValueError{"unknown key \"" + key + "\""};
    }
    for (const std::string_view key : required) {
        if (!value.contains(key)) return ValueError{"missing key \"" + std::string(key) + "\""};
    }
    return std::nullopt;
}

template <typename T, typename Reader>
std::optional<ValueError> read_member(const nlohmann::json& record, std::string_view key, T& out, Reader reader) {
    // at() expects `key` to be present; the callers make sure of it through check_record's
    // required keys or a contains() test.
    ValueResult<T> read = reader(record.at(key));
    // The key goes in front of the inner reason, giving for example `"width": expected an integer
    // from 0 to 4294967295, found string "x"`.
    if (auto* error = std::get_if<ValueError>(&read)) return ValueError{"\"" + std::string(key) + "\": " + error->reason};
    out = std::get<T>(std::move(read));
    return std::nullopt;
}

template <typename T, typename Reader>
std::optional<ValueError> read_optional_member(const nlohmann::json& record, std::string_view key,
                                               std::optional<T>& out, Reader reader) {
    // An absent or null member leaves `out` untouched rather than resetting it.
    if (!record.contains(key) || record.at(key).is_null()) return std::nullopt;
    // Reads into a temporary so that `out` is assigned only when the read succeeds.
    T member{};
    if (auto error = read_member(record, key, member, reader)) return error;
    out = std::move(member);
    return std::nullopt;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<context::Color> color_from_hex(std::string_view text) {
    // The length test comes before front(), so an empty text is refused without being indexed.
    // Seven or nine characters means three or four two-digit channels.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    std::vector<std::uint8_t> channels;
    // Since the length is odd, text[i + 1] is always in range. For "#ff8000" the loop yields 255,
    // 128 and 0, and alpha defaults to 255; "#ff800080" gives alpha 128.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = hex_value(text[i]);
        const int low = hex_value(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return context::Color{channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : std::uint8_t{255}};
}

}  // namespace

std::string json_type_name(const nlohmann::json& value) {
    // Every numeric kind, whether signed, unsigned or floating, is reported as "number".
    if (value.is_number()) return "number";
    return value.type_name();
}

ValueResult<std::string> read_text(const nlohmann::json& value) {
    if (!value.is_string()) return expected("a string", value);
    return value.get<std::string>();
}

ValueResult<bool> read_flag(const nlohmann::json& value) {
    if (!value.is_boolean()) return expected("a boolean", value);
    return value.get<bool>();
}

ValueResult<double> read_number(const nlohmann::json& value) {
    if (!value.is_number()) return expected("a number", value);
    return value.get<double>();
}

ValueResult<context::WindowAddress> read_window_address(const nlohmann::json& value) {
    if (!value.is_string()) return expected("a string", value);
    const auto& text = value.get_ref<const std::string&>();
    // Text that Url::parse refuses is kept as an app path, so this reader fails only on
    // non-strings.
    platform::UrlParseResult parsed = platform::Url::parse(text);
    if (auto* url = std::get_if<platform::Url>(&parsed)) {
        // Only the exact scheme strings "http" and "https" count as external; any other parsed
        // scheme becomes a custom-scheme address.
        if (url->scheme() == "http" || url->scheme() == "https") return context::ExternalAddress{std::move(*url)};
        return context::CustomSchemeAddress{std::move(*url)};
    }
    return context::AppPath{text};
}

ValueResult<platform::Url> read_absolute_address(const nlohmann::json& value) {
    if (!value.is_string()) return expected("a string", value);
    platform::UrlParseResult parsed = platform::Url::parse(value.get_ref<const std::string&>());
    if (auto* error = std::get_if<platform::UrlParseError>(&parsed)) {
        return ValueError{"not an absolute address: " + error->description};
    }
    return std::get<platform::Url>(std::move(parsed));
}

ValueResult<context::Theme> read_theme(const nlohmann::json& value) {
    if (!value.is_string()) return expected("a string", value);
    return lowercase_ascii(value.get<std::string>()) == "dark" ? context::Theme::dark : context::Theme::light;
}

ValueResult<context::TitleBarStyle> read_title_bar_style(const nlohmann::json& value) {
    if (!value.is_string()) return expected("a string", value);
    const std::string word = lowercase_ascii(value.get<std::string>());
    if (word == "transparent") return context::TitleBarStyle::transparent;
    if (word == "overlay") return context::TitleBarStyle::overlay;
    return context::TitleBarStyle::standard;
}

ValueResult<context::ScrollBarStyle> read_scroll_bar_style(const nlohmann::json& value) {
    // Comparing a JSON value with a literal is false for non-strings and is case sensitive, so
    // "Default" is an error here, unlike in read_theme.
    if (value == "default") return context::ScrollBarStyle::defaultStyle;
    if (value == "fluentOverlay") return context::ScrollBarStyle::fluentOverlay;
    return expected("\"default\" or \"fluentOverlay\"", value);
}

ValueResult<context::BackgroundThrottlingPolicy> read_throttling_policy(const nlohmann::json& value) {
    if (value == "disabled") return context::BackgroundThrottlingPolicy::disabled;
    if (value == "suspend") return context::BackgroundThrottlingPolicy::suspend;
    if (value == "throttle") return context::BackgroundThrottlingPolicy::throttle;
    return expected("\"disabled\", \"suspend\" or \"throttle\"", value);
}

ValueResult<context::PreventOverflow> read_prevent_overflow(const nlohmann::json& value) {
    // true or false gives the flag form. An object must hold exactly width and height, each a
    // 32-bit unsigned integer.
    if (value.is_boolean()) return context::PreventOverflow{value.get<bool>()};
    if (!value.is_object()) return expected("a boolean or an object", value);
    if (auto error = check_record(value, {"width", "height"}, {"width", "height"})) return std::move(*error);
    context::OverflowMargin margin;
    if (auto error = read_member(value, "width", margin.width, read_u32)) return std::move(*error);
    if (auto error = read_member(value, "height", margin.height, read_u32)) return std::move(*error);
    return context::PreventOverflow{margin};
}

ValueResult<context::LogicalPosition> read_logical_position(const nlohmann::json& value) {
    // check_record also refuses a non-object, so no separate type test is needed.
    if (auto error = check_record(value, {"x", "y"}, {"x", "y"})) return std::move(*error);
    context::LogicalPosition position;
    if (auto error = read_member(value, "x", position.x, read_number)) return std::move(*error);
    if (auto error = read_member(value, "y", position.y, read_number)) return std::move(*error);
    return position;
}

ValueResult<context::Color> read_color(const nlohmann::json& value) {
    if (value.is_string()) {
        if (auto color = color_from_hex(value.get_ref<const std::string&>())) return *color;
        return ValueError{"expected \"#rrggbb\" or \"#rrggbbaa\", found \"" + value.get<std::string>() + "\""};
    }
    // The string branch has already returned, so anything here that is not a 3- or 4-element array
    // fails.
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        return expected("a colour text or a list of 3 or 4 numbers", value);
    }
    // Alpha starts at 255, so [255, 0, 0] gives the channels 255, 0, 0, 255.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
        ValueResult<std::uint8_t> channel = read_byte(value[i]);
        if (auto* error = std::get_if<ValueError>(&channel)) return ValueError{"colour: " + error->reason};
        channels[i] = std::get<std::uint8_t>(channel);
    }
    return context::Color{channels[0], channels[1], channels[2], channels[3]};
}

ValueResult<context::WindowEffects> read_window_effects(const nlohmann::json& value) {
    // No key is required; an empty object gives an empty effects list, no state, radius or color,
    // and interactive false.
    if (auto error = check_record(value, {"effects", "state", "radius", "color", "interactive"}, {})) {
        return std::move(*error);
    }
    context::WindowEffects effects;
    // A null or absent "effects" leaves the list empty. Each entry must be a string, and the first
    // non-string stops the read.
    if (value.contains("effects") && !value.at("effects").is_null()) {
        const nlohmann::json& list = value.at("effects");
        if (!list.is_array()) return ValueError{"\"effects\": " + expected("a list", list).reason};
        for (const nlohmann::json& effect : list) {
            ValueResult<std::string> name = read_text(effect);
            if (auto* error = std::get_if<ValueError>(&name)) return ValueError{"\"effects\": " + error->reason};
            effects.effects.push_back(std::get<std::string>(std::move(name)));
        }
    }
    if (auto error = read_optional_member(value, "state", effects.state, read_text)) return std::move(*error);
    if (auto error = read_optional_member(value, "radius", effects.radius, read_number)) return std::move(*error);
    if (auto error = read_optional_member(value, "color", effects.color, read_color)) return std::move(*error);
    std::optional<bool> interactive;
    if (auto error = read_optional_member(value, "interactive", interactive, read_flag)) return std::move(*error);
    // An absent or null "interactive" becomes false.
    effects.interactive = interactive.value_or(false);
    return effects;
}

ValueResult<std::array<std::uint8_t, 16>> read_sixteen_bytes(const nlohmann::json& value) {
    // The count must be exactly 16. A bad element reports the byte range without its position.
    if (!value.is_array() || value.size() != 16) return expected("a list of 16 numbers", value);
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ValueResult<std::uint8_t> byte = read_byte(value[i]);
        if (auto* error = std::get_if<ValueError>(&byte)) return std::move(*error);
        bytes[i] = std::get<std::uint8_t>(byte);
    }
    return bytes;
}

}  // namespace velmo::shell::window_record
