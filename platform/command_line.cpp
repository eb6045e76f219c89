/*
 * Joins argument lists into one command-line text and reads this process's own arguments and
 * executable path from /proc. process_command_line splits /proc/self/cmdline on NUL bytes and
 * hands the list to quote_command_line. That function writes the first entry with
 * append_program_name and each later one, after a space, with append_argument. module_file_name
 * grows its buffer until readlink's answer fits.
 */
#include "platform/command_line.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace velmo::platform {
namespace {

bool needs_quotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\"") != std::string_view::npos;
}

void append_program_name(std::string& out, std::string_view name) {
    // The name is quoted only when empty or holding a space or tab. Its double quotes are dropped,
    // not escaped.
    const bool quoted = name.empty() || name.find_first_of(" \t") != std::string_view::npos;
    if (quoted) out += '"';
    for (const char c : name) {
        if (c != '"') out += c;
    }
    if (quoted) out += '"';
}

void append_argument(std::string& out, std::string_view argument) {
    if (!needs_quotes(argument)) {
        out += argument;
        return;
    }
    out += '"';
    // A run of backslashes is held back until the next character shows how to write it. Input a\"b
    // gives a\\\"b: one backslash doubled plus one escaping the quote.
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            out.append(backslashes * 2 + 1, '\\');
        } else {
            // Before any other character, backslashes are literal and written once each.
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out += c;
    }
    // Backslashes before the closing quote are doubled so that the quote
    // still closes.
    out.append(backslashes * 2, '\\');
    out += '"';
}

}  // namespace

std::string quote_command_line(std::span<const std::string> arguments) {
    std::string out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i == 0) {
            append_program_name(out, arguments[i]);
        } else {
            out += ' ';
            append_argument(out, arguments[i]);
        }
    }
    return out;
}

std::string process_command_line() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    if (!file) return {};
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // Each argument ends with a NUL, so the loop stops when start reaches the size and adds no
    // empty trailing entry. Text after the last NUL still becomes an argument.
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        arguments.emplace_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return quote_command_line(arguments);
}

std::optional<std::string> module_file_name() {
    std::string buffer(256, '\0');
    while (true) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::nullopt;
        // A length equal to the buffer size may mean the path was cut short, so the buffer doubles
        // and readlink runs again. readlink adds no terminator; the resize trims the zeros.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace velmo::platform
