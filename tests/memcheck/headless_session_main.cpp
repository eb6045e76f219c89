// The program's whole start-up road on the headless backend, with a short
// page session before the user closes the window: a malformed message, a
// message without this run's invoke key, then keyed calls that reach each
// branch of the access decision. Run under valgrind's memcheck, it shows the
// road from main to the end of the run free of memory errors and leaks.
//
// Ends with status 0 when the window closes normally; a page answer that is
// missing or wrong aborts the run with a line on standard error.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/frontend_url.h"
#include "platform/runtime_start.h"
#include "shell/app/application.h"
#include "shell/backend/headless/headless_backend.h"
#include "shell/bridge/page_bridge.h"
#include "shell/fixed_names.h"
#include "shell/app/manager.h"
#include "src/startup.h"

namespace {

namespace headless = velmo::shell::headless;

// Stands for this run's invoke key in a scripted message body; the key is
// made fresh by main, so it is filled in when the message arrives.
constexpr std::string_view kKeyPlaceholder = "@INVOKE_KEY@";
constexpr std::string_view kOtherSite = "https://other.example/";

std::string call(std::string_view command, int id, std::string_view key) {
    return std::string(R"({"cmd":")") + std::string(command) + R"(","callback":)" + std::to_string(id) +
           R"(,"error":)" + std::to_string(id + 1) + R"(,"payload":{"n":[1,"two",null]},"invokeKey":")" +
           std::string(key) + "\"}";
}

// A keyed call and the text its answer to the page must hold.
struct KeyedCall {
    std::string page_address;
    std::string command;
    std::string answer_holds;
};

std::vector<KeyedCall> keyed_calls() {
    return {
        {VELMO_FRONTEND_URL, "plugin:window|close", "not allowed by ACL"},
        {VELMO_FRONTEND_URL, "greet", "Command greet not found"},
        {std::string(kOtherSite), "greet", "not allowed by ACL"},
        {VELMO_FRONTEND_URL, std::string(velmo::shell::kChannelFetchCommand), "settle("},
    };
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "headless session: %s\n", what.c_str());
    std::abort();
}

// Every keyed call was answered in the main window, in order, as expected.
void check_answers(const headless::HeadlessRecord& record) {
    const headless::WindowRecord* main_window = record.window("main");
    if (main_window == nullptr) fail("the main window is not open");
    const auto& answers = main_window->evaluated_scripts;
    const auto expected = keyed_calls();
    if (answers.size() != expected.size()) {
        fail("expected " + std::to_string(expected.size()) + " answers, saw " + std::to_string(answers.size()));
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (answers[i].find(expected[i].answer_holds) == std::string::npos) {
            fail("answer " + std::to_string(i) + " lacks \"" + expected[i].answer_holds + "\": " + answers[i]);
        }
    }
}

std::vector<headless::Step> session_script(const std::shared_ptr<headless::HeadlessRecord>& record) {
    std::vector<headless::Step> script = {
        headless::PageMessageStep{"main", VELMO_FRONTEND_URL, "not a message"},
        headless::PageMessageStep{"main", VELMO_FRONTEND_URL, call("greet", 1, "not this run's key")},
    };
    int id = 10;
    for (const KeyedCall& keyed : keyed_calls()) {
        script.emplace_back(headless::PageMessageStep{"main", keyed.page_address,
                                                      call(keyed.command, id, kKeyPlaceholder)});
        id += 2;
    }
    script.emplace_back(headless::CallStep{[record] { check_answers(*record); }});
    script.emplace_back(headless::CloseWindowStep{"main"});
    return script;
}

// Hands each message to the page bridge with the placeholder replaced by
// this run's key.
void receive_with_run_key(const velmo::shell::AppHandle& app, velmo::shell::PageMessage message) {
    const std::size_t at = message.body.find(kKeyPlaceholder);
    if (at != std::string::npos) message.body.replace(at, kKeyPlaceholder.size(), app.manager().invoke_key);
    velmo::shell::bridge::receive_page_message(app, std::move(message));
}

void run_session() {
    auto record = std::make_shared<headless::HeadlessRecord>();
    headless::HeadlessOptions options;
    options.script = session_script(record);
    velmo::startup::StartupServices services;
    services.assembly.backend = headless::headless_factory(std::move(options), record);
    services.pages = &receive_with_run_key;
    velmo::startup::program_main(services);
}

}  // namespace

int main() { return velmo::platform::run_main(&run_session); }
