#include "shell/bridge/page_answer.h"

#include <utility>

namespace velmo::shell::bridge {

PageAnswer success_answer(const PageMessage& message, nlohmann::json value) {
    return PageAnswer{message.callback_id, std::move(value)};
}

PageAnswer failure_answer(const PageMessage& message, std::string_view failure) {
    return PageAnswer{message.error_id, nlohmann::json(std::string(failure))};
}

std::string settle_script(const PageAnswer& answer) {
    // Invalid UTF-8 in a text becomes U+FFFD rather than an exception.
    const std::string value =
        answer.value.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
    return "window.__USHER_INTERNALS__.settle(" + std::to_string(answer.id) + ", " + value + ")";
}

}  // namespace velmo::shell::bridge
