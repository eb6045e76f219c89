#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/bridge/bridge_message.h"

namespace velmo::shell::bridge {

// What the native side sends back for one call: the id to settle (the call's
// callback id on success, its error id on failure) and the value.
struct BridgeAnswer {
    std::uint64_t id = 0;
    nlohmann::json value;
};

BridgeAnswer success_answer(const BridgeMessage& message, nlohmann::json value);
// A failure's value is its message as a JSON string.
BridgeAnswer failure_answer(const BridgeMessage& message, std::string_view failure);

// The script that settles the call in the page:
// window.__USHER_INTERNALS__.settle(<id>, <value as JSON>).
// The value is written with every non-ASCII character escaped, so the text
// is plain ASCII and means the same as a JSON text and as a script
// expression, whatever the value holds.
std::string settle_script(const BridgeAnswer& answer);

}  // namespace velmo::shell::bridge
