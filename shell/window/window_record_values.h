#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "context/config/window_definition.h"

// Readers of the single values of a window record's JSON form. Each gives the
// value or the reason it cannot be read.
namespace velmo::shell::window_record {

struct ValueError {
    std::string reason;
};

template <typename T>
using ValueResult = std::variant<T, ValueError>;

ValueResult<std::string> read_text(const nlohmann::json& value);
ValueResult<bool> read_flag(const nlohmann::json& value);
ValueResult<double> read_number(const nlohmann::json& value);

// A text that is an absolute http(s) address, an address of another scheme,
// or else a path read relative to the frontend location.
ValueResult<context::WindowAddress> read_window_address(const nlohmann::json& value);
ValueResult<platform::Url> read_absolute_address(const nlohmann::json& value);

// "dark" in any case is dark; any other text is light.
ValueResult<context::Theme> read_theme(const nlohmann::json& value);
// "transparent" or "overlay" in any case; any other text is standard.
ValueResult<context::TitleBarStyle> read_title_bar_style(const nlohmann::json& value);
ValueResult<context::ScrollBarStyle> read_scroll_bar_style(const nlohmann::json& value);
ValueResult<context::BackgroundThrottlingPolicy> read_throttling_policy(const nlohmann::json& value);

// A flag, or a record of `width` and `height`.
ValueResult<context::PreventOverflow> read_prevent_overflow(const nlohmann::json& value);
// A record of `x` and `y`.
ValueResult<context::LogicalPosition> read_logical_position(const nlohmann::json& value);
// "#rrggbb", "#rrggbbaa", or a list of three or four numbers from 0 to 255.
ValueResult<context::Color> read_color(const nlohmann::json& value);
// A record of `effects` (list of names), `state`, `radius`, `color` and
// `interactive`, each of them optional.
ValueResult<context::WindowEffects> read_window_effects(const nlohmann::json& value);
// A list of 16 numbers from 0 to 255.
ValueResult<std::array<std::uint8_t, 16>> read_sixteen_bytes(const nlohmann::json& value);

// The JSON type of a value as an error text names it.
std::string json_type_name(const nlohmann::json& value);

}  // namespace velmo::shell::window_record
