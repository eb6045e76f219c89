#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace velmo::shell::bridge {

// A longer message is refused unread: a page cannot make the bridge hold or
// parse an unbounded text.
inline constexpr std::size_t kMaxBridgeMessageBytes = 1024 * 1024;
// Deeper nesting is refused, so that no message can exhaust the stack of
// whatever walks the value later.
inline constexpr int kMaxBridgeMessageDepth = 64;
// The page's call ids are JavaScript numbers: integers up to 2^53 - 1.
inline constexpr std::uint64_t kMaxCallId = (std::uint64_t{1} << 53U) - 1U;

// One call from a page, as the bridge script posts it: the JSON text of
// {"cmd": text, "callback": id, "error": id, "payload": object, "invokeKey": text}.
struct BridgeMessage {
    std::string command;
    std::uint64_t callback_id = 0;
    std::uint64_t error_id = 0;
    nlohmann::json payload = nlohmann::json::object();
    // Absent when the message carries no key at all.
    std::optional<std::string> invoke_key;
};

// A message that is not a well-formed call; it reaches no decision.
struct MalformedBridgeMessage {
    std::string reason;
};

using ParsedBridgeMessage = std::variant<BridgeMessage, MalformedBridgeMessage>;

// Reads a page's message strictly: at most kMaxBridgeMessageBytes, one JSON
// object with no duplicate key, exactly the fields above with their types
// (invokeKey may be missing), nothing else.
ParsedBridgeMessage parse_bridge_message(std::string_view text);

}  // namespace velmo::shell::bridge
