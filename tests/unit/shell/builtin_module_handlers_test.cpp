/*
 * Drives CommandModule handlers through a small helper that records whether a call was taken and
 * what response came back. Every built-in module listed takes any command and answers with a
 * failed response that names both the command and the module. The channel module answers fetch
 * from a ChannelDataState keyed by numeric id, hands each waiting entry out once, and fails
 * fetches without a usable id. It leaves every other command untaken.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/modules/builtin_modules.h"

namespace velmo::shell {
namespace {

// Calls `module`'s handler and returns whether it took the call and what it
// answered.
struct Answer {
    // This is the handler's return value; it stays separate from the response because a module can
    // decline without answering.
    bool taken = false;
    std::optional<InvokeResponse> response;
};

// The responder writes into the local answer by reference, so only a response given before
// handle_command returns is seen here.
Answer call(const CommandModule& module, std::string command, nlohmann::json payload = nlohmann::json::object()) {
    Answer answer;
    const Invocation invocation{std::move(command), std::move(payload), "main",
                                [&](InvokeResponse response) { answer.response = std::move(response); }};
    answer.taken = module.handle_command(invocation);
    return answer;
}

TEST(BuiltinModuleHandlers, AnswerEveryCommandAsNotSupported) {
    const std::vector<CommandModule> modules = [] {
        std::vector<CommandModule> list;
        list.push_back(path_module(platform::windows_traits()));
        list.push_back(event_module(EventListenerNames{}));
        list.push_back(window_module(platform::windows_traits()));
        list.push_back(webview_module());
        list.push_back(app_module());
        list.push_back(resources_module());
        list.push_back(image_module());
        list.push_back(menu_module());
        return list;
    }();
    for (const CommandModule& module : modules) {
        // The command name is arbitrary; the expected text below is built from it and from
        // module.name().
        const Answer answer = call(module, "some_command");
        EXPECT_TRUE(answer.taken) << module.name();
        ASSERT_TRUE(answer.response.has_value()) << module.name();
        EXPECT_FALSE(answer.response->ok);
        EXPECT_EQ(answer.response->value,
                  "command some_command of module " + module.name() + " is not supported by this shell");
    }
}

TEST(ChannelModule, FetchHandsOutWaitingDataOnce) {
    ChannelDataState state;
    // Seeds a waiting entry under id 3 through the state's data accessor before the module is
    // built.
    state.data->with([](auto& data) { data[3] = nlohmann::json{{"rows", 2}}; });
    const CommandModule module = channel_module(state);
    EXPECT_EQ(module.name(), "__USHER_CHANNEL__");

    const Answer first = call(module, "fetch", {{"id", 3}});
    ASSERT_TRUE(first.response.has_value());
    EXPECT_TRUE(first.response->ok);
    EXPECT_EQ(first.response->value, (nlohmann::json{{"rows", 2}}));

    // The first fetch took entry 3 away, so asking again for the same id fails.
    const Answer second = call(module, "fetch", {{"id", 3}});
    ASSERT_TRUE(second.response.has_value());
    EXPECT_FALSE(second.response->ok);
}

TEST(ChannelModule, FetchWithoutAUsableIdFails) {
    const CommandModule module = channel_module(ChannelDataState{});
    // The payloads are: no id, a negative id, an id given as a string, and 4294967296 (2^32), just
    // past the 32-bit unsigned range. Each one must get a failed answer.
    for (const nlohmann::json& payload : {nlohmann::json::object(), nlohmann::json{{"id", -1}},
                                          nlohmann::json{{"id", "3"}}, nlohmann::json{{"id", 4294967296ULL}}}) {
        const Answer answer = call(module, "fetch", payload);
        ASSERT_TRUE(answer.response.has_value()) << payload.dump();
        EXPECT_FALSE(answer.response->ok) << payload.dump();
    }
}

TEST(ChannelModule, TakesNoOtherCommand) {
    const Answer answer = call(channel_module(ChannelDataState{}), "send");
    // An unknown command is neither taken nor answered, so the responder is never called.
    EXPECT_FALSE(answer.taken);
    EXPECT_FALSE(answer.response.has_value());
}

}  // namespace
}  // namespace velmo::shell
