#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/own_pages/own_page_state.h"

namespace velmo::shell {
namespace {

// One thing that happens to a window's view, in the order it reaches the
// program.
enum class Step {
    show_load_error,    // the program asks for its page for a failed load
    show_process_ended, // ... for a page whose process keeps ending
    program_load,       // the program loads the address again
    own_commit,         // a document of the program's own commits at the shown address
    other_commit,       // a page of the application (or any other document) commits
    process_ended,      // the web process ends
};

struct StateCase {
    const char* name;
    std::vector<Step> steps;
    OwnPageKind shown;
    bool application_shown;
};

class OwnPageStates : public testing::TestWithParam<StateCase> {};

TEST_P(OwnPageStates, FollowWhatTheViewShows) {
    OwnPageState state;
    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::show_load_error: state.show_requested(OwnPageKind::load_error); break;
        case Step::show_process_ended: state.show_requested(OwnPageKind::process_ended); break;
        case Step::program_load: state.other_load_requested(); break;
        case Step::own_commit: state.committed(true); break;
        case Step::other_commit: state.committed(false); break;
        case Step::process_ended: state.web_process_ended(); break;
        }
    }
    EXPECT_EQ(state.shown(), GetParam().shown);
    EXPECT_EQ(state.application_shown(), GetParam().application_shown);
}

using enum Step;
constexpr auto kNone = OwnPageKind::none;
constexpr auto kError = OwnPageKind::load_error;
constexpr auto kEnded = OwnPageKind::process_ended;

INSTANTIATE_TEST_SUITE_P(
    Orders, OwnPageStates,
    testing::Values(
        StateCase{"NothingYet", {}, kNone, false},
        StateCase{"ApplicationCommits", {other_commit}, kNone, true},
        StateCase{"ShowRequestedNotCommitted", {other_commit, show_load_error}, kNone, true},
        StateCase{"ShowThenOwnCommit", {show_load_error, own_commit}, kError, false},
        StateCase{"ProcessEndedPage", {show_process_ended, own_commit}, kEnded, false},
        // The own page's load replaced before it commits: by the program
        // (the network came back, a crash recovery) ...
        StateCase{"ShowThenProgramLoadThenApplicationCommits", {show_load_error, program_load, other_commit}, kNone,
                  true},
        // ... or by a navigation of the page still on screen.
        StateCase{"ShowThenNavigationCommits", {show_load_error, other_commit}, kNone, true},
        // A navigation already under way commits after the request, then
        // the own page commits.
        StateCase{"EarlierNavigationCommitsFirst", {show_load_error, other_commit, own_commit}, kError, false},
        // After the program's own later load, a document of its own that
        // commits is not the page that was asked for.
        StateCase{"ProgramLoadThenOwnDocument", {show_load_error, program_load, own_commit}, kNone, false},
        StateCase{"OwnDocumentNobodyAskedFor", {other_commit, own_commit}, kNone, false},
        StateCase{"ShownThenApplicationAgain", {show_load_error, own_commit, program_load, other_commit}, kNone,
                  true},
        StateCase{"ShownThenApplicationAgainByLink", {show_load_error, own_commit, other_commit}, kNone, true},
        // One commit uses up the request: a second own document is not it.
        StateCase{"RequestUsedOnce", {show_load_error, own_commit, other_commit, own_commit}, kNone, false},
        StateCase{"SecondShowWins", {show_load_error, show_process_ended, own_commit}, kEnded, false},
        StateCase{"ShowAgainWhileShown", {show_load_error, own_commit, show_process_ended, own_commit}, kEnded,
                  false},
        StateCase{"ProcessEndsUnderTheApplication", {other_commit, process_ended}, kNone, false},
        StateCase{"ProcessEndsUnderTheOwnPage", {show_process_ended, own_commit, process_ended}, kEnded, false},
        StateCase{"ReloadAfterProcessEnded", {other_commit, process_ended, program_load, other_commit}, kNone,
                  true}),
    [](const testing::TestParamInfo<StateCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmo::shell
