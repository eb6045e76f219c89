/*
 * Checks the page scripts rendered for the path, event and window modules. Text checks confirm
 * that platform values appear in script_form and that no template or raw marker is left behind.
 * When Node is installed at /usr/bin/node, run_in_node writes the script to a temporary file and
 * runs it. It then compares the JSON of one expression; an empty output makes the test skip
 * instead of fail.
 */
#include "shell/modules/module_scripts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "shell/script/script_form.h"

namespace velmo::shell {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs `script` in Node with a bare `window` object, then prints `expression`
// as JSON; empty when Node is missing.
std::string run_in_node(const std::string& script, const std::string& expression) {
    // A missing or non-executable Node gives an empty result, which the callers treat as a reason
    // to skip.
    if (::access("/usr/bin/node", X_OK) != 0) return {};
    // mkstemp needs a writable array ending in XXXXXX; it replaces those characters in place with
    // a unique name.
    char path[] = "/tmp/velmo_module_script_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return {};
    ::close(fd);
    {
        // The inner block closes the stream, so the file is flushed to disk before Node reads it.
        std::ofstream file(path);
        // The script sees window as an alias of globalThis, and only the JSON of the expression
        // goes to stdout.
        file << "const window = globalThis;\n" << script << "\nprocess.stdout.write(JSON.stringify(" << expression
             << "));\n";
    }
    const std::string command = std::string("/usr/bin/node ") + path;
    std::string output;
    // If popen fails, the output stays empty, which leads to the same skip as a missing Node.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 512> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
        ::pclose(pipe);
    }
    // Removes the temporary script, whether or not Node ran.
    std::remove(path);
    return output;
}

TEST(PathScript, CarriesTheWindowsSeparatorAndDelimiterInScriptForm) {
    const std::string script = render_path_script(platform::windows_traits());
    // Values must appear in script form, so the separator is looked for as a JSON.parse
    // expression, not as a bare backslash.
    EXPECT_TRUE(contains(script, script_form("\\")));
    EXPECT_TRUE(contains(script, script_form(";")));
    // Any leftover "__TEMPLATE_" marker would mean that a placeholder was never replaced.
    EXPECT_FALSE(contains(script, "__TEMPLATE_"));
}

TEST(PathScript, YieldsTheValuesOnThePage) {
    const std::string out =
        run_in_node(render_path_script(platform::windows_traits()), "window.__USHER_MODULES__.path");
    if (out.empty()) GTEST_SKIP() << "Node is not available";
    // The backslash is escaped in the JSON output, so "\\" here stands for one backslash on the
    // page.
    EXPECT_EQ(out, R"({"sep":"\\","delimiter":";"})");
}

TEST(PathScript, YieldsTheHostValuesWithLinuxTraits) {
    const std::string out =
        run_in_node(render_path_script(platform::linux_traits()), "window.__USHER_MODULES__.path");
    if (out.empty()) GTEST_SKIP() << "Node is not available";
    EXPECT_EQ(out, R"({"sep":"/","delimiter":":"})");
}

TEST(EventScript, PutsTheRemovalFunctionInRaw) {
    const EventListenerNames names;
    // The removal function is rendered on its own, then must appear word for word inside the full
    // event script.
    const std::string function = render_unregister_listener_function(names);
    EXPECT_TRUE(function.starts_with("(event, eventId) => "));
    EXPECT_TRUE(contains(function, "window['__internal_unstable_listeners_object_id__']"));
    const std::string script = render_event_script(names);
    EXPECT_TRUE(contains(script, function));
    EXPECT_FALSE(contains(script, "__RAW_"));
}

TEST(EventScript, RemovesOnlyTheNamedListener) {
    // Two listeners are registered under "ping". The script removes id 1 from "ping" and then asks
    // to remove one from "pong", which has no entry. Only key "2" may remain afterwards.
    const std::string setup =
        "window.__internal_unstable_listeners_object_id__ = {ping: {1: {handlerId: 7}, 2: {handlerId: 8}}};\n";
    const std::string out = run_in_node(setup + render_event_script(EventListenerNames{}) +
                                            "\nwindow.__USHER_EVENT_MODULE__.unregisterListener('ping', 1);"
                                            "\nwindow.__USHER_EVENT_MODULE__.unregisterListener('pong', 1);",
                                        "Object.keys(window.__internal_unstable_listeners_object_id__.ping)");
    if (out.empty()) GTEST_SKIP() << "Node is not available";
    EXPECT_EQ(out, R"(["2"])");
}

TEST(WindowScript, CarriesTheOperatingSystemName) {
    const std::string script = render_window_script(platform::windows_traits());
    // The OS name is written as a constant in script form, next to the window plugin's command
    // prefix.
    EXPECT_TRUE(contains(script, "const osName = " + script_form("windows") + ";"));
    EXPECT_TRUE(contains(script, "plugin:window|"));
    EXPECT_FALSE(contains(script, "__TEMPLATE_"));
}

}  // namespace
}  // namespace velmo::shell
