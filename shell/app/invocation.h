#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace velmo::shell {

// The answer to one command call of a page: its value on success, or the
// failure's value (usually the message as a JSON string).
struct InvokeResponse {
    bool ok = false;
    nlohmann::json value;

    static InvokeResponse success(nlohmann::json value) { return {true, std::move(value)}; }
    static InvokeResponse failure(nlohmann::json value) { return {false, std::move(value)}; }
};

// One command call of a page, as a command handler receives it.
struct Invocation {
    // The command's name: for a module's handler the name within the module
    // (after "plugin:<module>|"), for the application's handler the whole
    // command text.
    std::string command;
    nlohmann::json payload;
    // The label of the window whose page called.
    std::string window_label;
    // Sends the answer to the calling page; call it at most once.
    std::function<void(InvokeResponse)> respond;
};

// Takes a command call. Returns false when it does not handle the command,
// without answering: the shell then answers that the command does not exist.
using CommandHandler = std::function<bool(const Invocation&)>;

}  // namespace velmo::shell
