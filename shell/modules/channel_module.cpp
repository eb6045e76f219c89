/*
 * Lets a page fetch data the shell has left waiting under a numeric identifier. The handler claims
 * only the "fetch" command and reads the identifier with data_id. It removes the entry from the
 * shared ChannelDataState map as it hands the data over, so each entry can be fetched only once.
 */
#include "shell/fixed_names.h"
#include "shell/modules/builtin_modules.h"

namespace velmo::shell {
namespace {

// Identifier of the data to fetch: the payload's member "id".
std::optional<std::uint32_t> data_id(const nlohmann::json& payload) {
    if (!payload.is_object()) return std::nullopt;
    const auto id = payload.find("id");
    if (id == payload.end() || !id->is_number_integer()) return std::nullopt;
    // Both unsigned and signed JSON integers from 0 to UINT32_MAX are accepted: {"id": 7} gives 7,
    // while -1, 4294967296, 7.0 or "7" give no identifier.
    if (id->is_number_unsigned()) {
        const auto value = id->get<std::uint64_t>();
        if (value > UINT32_MAX) return std::nullopt;
        return static_cast<std::uint32_t>(value);
    }
    const auto value = id->get<std::int64_t>();
    if (value < 0 || value > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

CommandModule channel_module(ChannelDataState state) {
    return CommandModule::build(ModuleParts{
        .name = std::string(kChannelModuleName),
        .page_script = std::nullopt,
        .command_handler =
            [data = state.data](const Invocation& call) {
                // Other commands return false, as not handled; "fetch" always returns true, even
                // when the answer is a failure.
                if (call.command != "fetch") return false;
                const std::optional<std::uint32_t> id = data_id(call.payload);
                std::optional<nlohmann::json> body;
                if (id) {
                    body = data->with([&](auto& waiting) -> std::optional<nlohmann::json> {
                        const auto found = waiting.find(*id);
                        if (found == waiting.end()) return std::nullopt;
                        nlohmann::json taken = std::move(found->second);
                        waiting.erase(found);
                        return taken;
                    });
                }
                // A missing, malformed or already-fetched identifier is answered with "data not
                // found". Without a respond callback, the data is still removed.
                if (call.respond) {
                    call.respond(body ? InvokeResponse::success(std::move(*body))
                                      : InvokeResponse::failure("data not found"));
                }
                return true;
            },
        .setup = std::nullopt,
        .event_hook = std::nullopt,
    });
}

}  // namespace velmo::shell
