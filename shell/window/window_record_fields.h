#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "context/config/window_definition.h"
#include "shell/window/window_record_values.h"

namespace velmo::shell::window_record {

// Reads one field's JSON value into the definition.
using FieldSetter = std::optional<ValueError> (*)(const nlohmann::json& value, context::WindowDefinition& definition);

// One field of the window record: its key, its other accepted spellings
// (empty when fewer than two) and how its value is read.
struct Field {
    std::string_view key;
    std::array<std::string_view, 2> other_spellings;
    FieldSetter set;
};

inline constexpr std::size_t kFieldCount = 63;

// The fields in their declared order.
const std::array<Field, kFieldCount>& fields();

// The field that `spelling` names, matched exactly with case.
const Field* field_for_spelling(std::string_view spelling);

}  // namespace velmo::shell::window_record
