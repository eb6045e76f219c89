/*
 * Builds a call's answer (success settles the callback id with the value, failure settles the
 * error id with the failure text as a JSON string) and renders it as a settle script.
 */
#include "shell/bridge/bridge_answer.h"

#include <utility>

namespace velmo::shell::bridge {

BridgeAnswer success_answer(const BridgeMessage& message, nlohmann::json value) {
    return BridgeAnswer{message.callback_id, std::move(value)};
}

BridgeAnswer failure_answer(const BridgeMessage& message, std::string_view failure) {
    return BridgeAnswer{message.error_id, nlohmann::json(std::string(failure))};
}

std::string settle_script(const BridgeAnswer& answer) {
    // Invalid UTF-8 in a text becomes U+FFFD rather than an exception.
    const std::string value =
        answer.value.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
    // For id 7 and the value {"a":1}, this gives window.__USHER_INTERNALS__.settle(7, {"a":1}).
    return "window.__USHER_INTERNALS__.settle(" + std::to_string(answer.id) + ", " + value + ")";
}

}  // namespace velmo::shell::bridge
