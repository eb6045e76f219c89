#pragma once

// Runs a page script in Node for tests, with `window` standing for the page's
// global object.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace velmo::tests {

// A stand-in for the web view's message handler: what the page posts
// through the bridge's native channel collects in `posted`.
inline constexpr std::string_view kPostedMessagesStub =
    "const posted = [];\n"
    "window.webkit = { messageHandlers: { usher: { postMessage: (text) => posted.push(text) } } };\n";

inline bool node_available() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// Writes `script` to a temporary file, runs it in Node and returns what it
// printed (standard output and standard error).
inline std::string run_node_script(const std::string& script) {
    static int counter = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmo_node_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".js");
    std::ofstream(path) << "globalThis.window = globalThis;\n" << script;
    const std::string command = "node '" + path.string() + "' 2>&1";
    std::string output;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        char buffer[4096];
        while (pipe) {
            const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get());
            if (got == 0) break;
            output.append(buffer, got);
        }
    }
    std::filesystem::remove(path);
    return output;
}

}  // namespace velmo::tests
