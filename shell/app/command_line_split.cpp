/*
 * Splits a raw command line into arguments. The program name is read first, and quotes there only
 * switch whether a blank ends it. The rest is read one character at a time: unquoted blanks end an
 * argument, backslash runs are halved before a quote, and quotes open or close quoted text. Only
 * space and tab count as blanks.
 */
#include "shell/app/command_line_split.h"

namespace velmo::shell {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads the program's name from the start of `text`; returns where it ended.
std::size_t read_program_name(std::string_view text, std::string& name) {
    // Backslashes are copied unchanged here, so `"C:\a b\x.exe" -v` gives the name `C:\a b\x.exe`;
    // a line that starts with a blank gives an empty name.
    bool quoted = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (is_blank(c) && !quoted) {
            break;
        } else {
            name += c;
        }
    }
    return i;
}

std::size_t skip_blanks(std::string_view text, std::size_t i) {
    while (i < text.size() && is_blank(text[i])) ++i;
    return i;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view command_line,
                                            const std::optional<std::string>& module_file_name) {
    if (command_line.empty()) return {module_file_name.value_or(std::string())};

    std::vector<std::string> arguments(1);
    std::size_t i = skip_blanks(command_line, read_program_name(command_line, arguments[0]));

    std::string current;
    bool quoted = false;
    while (i < command_line.size()) {
        const char c = command_line[i];
        if (is_blank(c) && !quoted) {
            // The blanks after the push are skipped at once, so a run of blanks ends only one
            // argument, and trailing blanks add none.
            arguments.push_back(std::move(current));
            current.clear();
            i = skip_blanks(command_line, i);
            continue;
        }
        if (c == '\\') {
            std::size_t run_end = i;
            while (run_end < command_line.size() && command_line[run_end] == '\\') ++run_end;
            const std::size_t count = run_end - i;
            // Three backslashes and a quote give one backslash and a literal quote; two
            // backslashes and a quote give one backslash and leave the quote to open or close
            // quoting.
            if (run_end < command_line.size() && command_line[run_end] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    i = run_end + 1;
                } else {
                    i = run_end;  // the quote is read as a quote next
                }
            } else {
                current.append(count, '\\');
                i = run_end;
            }
            continue;
        }
        if (c == '"') {
            if (!quoted) {
                quoted = true;
                ++i;
            } else if (i + 1 >= command_line.size()) {
                arguments.push_back(std::move(current));
                return arguments;
            } else if (command_line[i + 1] == '"') {
                current += '"';
                i += 2;
            } else {
                quoted = false;
                ++i;
            }
            continue;
        }
        current += c;
        ++i;
    }
    // An argument opened by a quote is kept even if empty; an empty unquoted remainder is dropped.
    if (!current.empty() || quoted) arguments.push_back(std::move(current));
    return arguments;
}

}  // namespace velmo::shell
