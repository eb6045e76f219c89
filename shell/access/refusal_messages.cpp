/*
 * Builds refusal texts by placing the command between "Command " and a fixed ending, e.g. "Command
 * plugin:fs|read not allowed by ACL".
 */
#include "shell/access/refusal_messages.h"

namespace velmo::shell {
namespace {

std::string framed(std::string_view command, std::string_view ending) {
    constexpr std::string_view kStart = "Command ";
    std::string message;
    // The reserved size is the exact final length.
    message.reserve(kStart.size() + command.size() + ending.size());
    message.append(kStart).append(command).append(ending);
    return message;
}

}  // namespace

std::string command_not_allowed_message(std::string_view command) {
    return framed(command, " not allowed by ACL");
}

std::string command_not_found_message(std::string_view command) { return framed(command, " not found"); }

}  // namespace velmo::shell
