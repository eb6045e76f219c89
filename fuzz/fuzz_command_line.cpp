// Command-line splitting and its inverse, the quoting that joins a process's
// arguments into one line. The input is read two ways: as a command line to
// split, and as an argument list with its arguments separated by NUL bytes
// (process arguments never hold one).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "platform/command_line.h"
#include "shell/app/command_line_split.h"

namespace {

using velmo::fuzz::require;
using velmo::platform::quote_command_line;
using velmo::shell::split_command_line;

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text.append("[").append(argument).append("]");
    return text;
}

std::vector<std::string> split(std::string_view line) { return split_command_line(line, std::nullopt); }

std::vector<std::string> arguments_of(std::string_view input) {
    std::vector<std::string> arguments;
    while (true) {
        const std::size_t nul = input.find('\0');
        arguments.emplace_back(input.substr(0, nul));
        if (nul == std::string_view::npos) return arguments;
        input.remove_prefix(nul + 1);
    }
}

// Splitting is total, and a split line quoted again splits into the same
// list: the program's name never holds a double quote once read, so nothing
// is lost on the way.
void check_split(std::string_view line) {
    const auto arguments = split(line);
    require(!arguments.empty(), "a line splits into at least the program's name");
    require(arguments[0].find('"') == std::string::npos, "the program's name holds no double quote",
            arguments[0]);
    const std::string requoted = quote_command_line(arguments);
    require(split(requoted) == arguments, "a split line quoted again splits the same",
            joined(arguments) + " -> " + requoted + " -> " + joined(split(requoted)));
}

// Any list of arguments survives quoting and splitting, but for the double
// quotes of the program's name, which quoting documents as left out.
void check_round_trip(std::vector<std::string> arguments) {
    const std::string line = quote_command_line(arguments);
    std::erase(arguments[0], '"');
    const auto back = split(line);
    require(back == arguments, "quoted arguments split back into the same list",
            joined(arguments) + " -> " + line + " -> " + joined(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = velmo::fuzz::as_text(data, size);
    check_split(input);
    check_round_trip(arguments_of(input));
    return 0;
}
