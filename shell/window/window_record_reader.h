#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "context/config/window_definition.h"

namespace velmo::shell {

struct WindowRecordError {
    std::string description;
    bool operator==(const WindowRecordError&) const = default;
};

using WindowRecordResult = std::variant<context::WindowDefinition, WindowRecordError>;

// Larger texts are refused before they are parsed; a window record is a few
// hundred bytes.
inline constexpr std::size_t kMaxWindowRecordBytes = 256 * 1024;

// Reads a window definition from the JSON form of a window record: one object
// whose keys are the fields' keys or their other spellings, matched exactly.
// Missing fields keep their defaults (the title is the shell's default
// title); null leaves an optional field absent. An unknown key, a field given
// twice under any spellings, a key repeated within an object, a value of the
// wrong form, or a NUL byte anywhere in the text is an error.
WindowRecordResult read_window_record(std::string_view json_text);

}  // namespace velmo::shell
