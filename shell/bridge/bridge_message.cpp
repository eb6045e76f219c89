/*
 * Parses a page's bridge message in two passes. First, the JSON parse runs through a callback that
 * refuses repeated keys and deep nesting as it reads. Then the resulting object's field names,
 * presence and types are checked. Each fault is returned as a MalformedBridgeMessage with a short
 * reason rather than thrown, and the first fault found decides the reason.
 */
#include "shell/bridge/bridge_message.h"

#include <set>
#include <utility>
#include <vector>

namespace velmo::shell::bridge {

namespace {

using Json = nlohmann::json;

// Thrown from the parse callback to stop at the first fault of structure.
struct StructureFault {
    std::string reason;
};

// Tracks the keys of every open object, so that a repeated key is seen
// (nlohmann would otherwise keep the last value silently).
class StructureGuard {
public:
    // nlohmann calls this for each parse event. Each object_start pushes a fresh key set and each
    // object_end pops it, so back() is the innermost open object when a key event arrives.
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                check_depth(depth);
                open_objects_.emplace_back();
                break;
            case Json::parse_event_t::array_start:
                check_depth(depth);
                break;
            case Json::parse_event_t::key:
                // A failed insert means the key already occurs in this object. Sibling and nested
                // objects each have their own set, so {"a":{"a":1}} passes.
                if (!open_objects_.back().insert(parsed.get<std::string>()).second) {
                    throw StructureFault{"a key occurs twice in one object"};
                }
                break;
            case Json::parse_event_t::object_end:
                open_objects_.pop_back();
                break;
            case Json::parse_event_t::array_end:
            // Returning true keeps every element; the guard stops parsing only by throwing.
            case Json::parse_event_t::value:
                break;
        }
        return true;
    }

private:
    // The check refuses on reaching the limit rather than only on passing it: depth 63 passes and
    // depth 64 throws.
    static void check_depth(int depth) {
        if (depth >= kMaxBridgeMessageDepth) {
            throw StructureFault{"the message is nested too deeply"};
        }
    }

    std::vector<std::set<std::string>> open_objects_;
};

MalformedBridgeMessage malformed(std::string reason) { return MalformedBridgeMessage{std::move(reason)}; }

// Only values stored as unsigned integers qualify, so -1 and 1.0 are refused. The cap keeps the id
// exact as a JavaScript number: 2^53 - 1 passes and 2^53 is refused.
std::optional<std::uint64_t> call_id(const Json& value) {
    if (!value.is_number_unsigned()) {
        return std::nullopt;
    }
    const auto id = value.get<std::uint64_t>();
    if (id > kMaxCallId) {
        return std::nullopt;
    }
    return id;
}

// Unknown names are checked before required ones, so a message with both an unknown and a missing
// field reports the unknown field.
ParsedBridgeMessage read_fields(Json& object) {
    static const std::set<std::string> known_fields{"cmd", "callback", "error", "payload", "invokeKey"};
    for (const auto& item : object.items()) {
        if (known_fields.count(item.key()) == 0) {
            return malformed("the message has an unknown field");
        }
    }
    // invokeKey is not required here, so a message without it still parses and leaves invoke_key
    // empty.
    for (const char* required : {"cmd", "callback", "error", "payload"}) {
        if (!object.contains(required)) {
            return malformed(std::string("the message has no \"") + required + "\" field");
        }
    }
    BridgeMessage message;
    if (!object["cmd"].is_string()) {
        return malformed("\"cmd\" is not a text");
    }
    message.command = object["cmd"].get<std::string>();
    const auto callback = call_id(object["callback"]);
    const auto error = call_id(object["error"]);
    if (!callback || !error) {
        return malformed("a call id is not a whole number from 0 to 2^53 - 1");
    }
    message.callback_id = *callback;
    message.error_id = *error;
    if (!object["payload"].is_object()) {
        return malformed("\"payload\" is not an object");
    }
    // The payload is moved out because only the invokeKey member of the object is read after this.
    message.payload = std::move(object["payload"]);
    if (object.contains("invokeKey")) {
        if (!object["invokeKey"].is_string()) {
            return malformed("\"invokeKey\" is not a text");
        }
        message.invoke_key = object["invokeKey"].get<std::string>();
    }
    return message;
}

}  // namespace

// The size check comes before any parsing, so an overlong text is never parsed; a text of exactly
// kMaxBridgeMessageBytes bytes is still accepted.
ParsedBridgeMessage parse_bridge_message(std::string_view text) {
    if (text.size() > kMaxBridgeMessageBytes) {
        return malformed("the message is longer than " + std::to_string(kMaxBridgeMessageBytes) + " bytes");
    }
    Json object;
    try {
        // StructureFault is not a Json::exception, so the two handlers tell a guard refusal apart
        // from a syntax fault or trailing text.
        object = Json::parse(text, StructureGuard{});
    } catch (const StructureFault& fault) {
        return malformed(fault.reason);
    } catch (const Json::exception&) {
        return malformed("the message is not JSON text");
    }
    // Valid JSON that is not an object, such as an array or a number, is refused here.
    if (!object.is_object()) {
        return malformed("the message is not a JSON object");
    }
    return read_fields(object);
}

}  // namespace velmo::shell::bridge
