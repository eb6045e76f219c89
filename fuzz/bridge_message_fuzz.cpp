// Feeds arbitrary bytes to the page bridge's message reader, and every message
// it accepts to the answer writer: neither may crash, and a written answer
// must read back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/bridge/bridge_answer.h"
#include "shell/bridge/bridge_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo::shell::bridge;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = parse_bridge_message(text);
    const auto* message = std::get_if<BridgeMessage>(&parsed);
    if (message == nullptr) {
        return 0;
    }
    const std::string prefix = "window.__USHER_INTERNALS__.settle(" + std::to_string(message->error_id) + ", ";
    const auto script = settle_script(success_answer(*message, message->payload));
    const auto failure = settle_script(failure_answer(*message, message->command));
    if (failure.compare(0, prefix.size(), prefix) != 0 || failure.back() != ')') {
        std::abort();
    }
    const auto value = nlohmann::json::parse(failure.substr(prefix.size(), failure.size() - prefix.size() - 1));
    if (value != nlohmann::json(message->command)) {
        std::abort();
    }
    (void)script;
    return 0;
}
