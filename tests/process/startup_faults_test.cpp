/*
 * Runs the start-up fault program in a child once per named fault and checks how it ended, by exit
 * status or by signal, and that its standard error matches an expected text. expected_pattern
 * turns that text into a regex that is exact except for two kinds of holes. A second suite runs
 * some of the same faults with standard error closed or on a pipe nobody reads and checks only
 * that the exit status stays the same. The PrintTo overloads and the naming lambdas only shape how
 * gtest prints and names the cases.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace velmo::tests {
namespace {

// In an expected text, "{location}" stands for a source position of the
// runtime's own code ("platform/thread_id.cpp:12:13") and "{text}" for the
// rest of a line written by another part (a parser's description of an
// error); everything else is exact.
std::regex expected_pattern(const std::string& expected) {
    // The two hole markers; every text between them is taken literally.
    static const std::regex kHole(R"(\{location\}|\{text\})");
    // Every regex metacharacter, so that the literal text between holes can be escaped.
    static const std::regex kSpecial(R"([.^$|()\[\]{}*+?\\])");
    std::string pattern;
    auto literal_start = expected.cbegin();
    for (std::sregex_iterator hole(expected.begin(), expected.end(), kHole), end; hole != end; ++hole) {
        // $& is the whole match, so each special character gets a backslash before it; "(id 2)"
        // becomes "\(id 2\)".
        pattern += std::regex_replace(std::string(literal_start, (*hole)[0].first), kSpecial, R"(\$&)");
        // "{text}" takes one or more characters up to the end of a line; "{location}" takes a path
        // of letters, digits, '_', '/' and '.' ending in ".cpp", then a line and a column.
        pattern += hole->str() == "{text}" ? R"([^\n]+)" : R"([A-Za-z0-9_/.]+\.cpp:[0-9]+:[0-9]+)";
        literal_start = (*hole)[0].second;
    }
    // The text after the last hole, or the whole text when it has none; since the test uses
    // regex_match, the pattern must cover the entire output, so an empty expected text accepts
    // only an empty standard error.
    pattern += std::regex_replace(std::string(literal_start, expected.cend()), kSpecial, R"(\$&)");
    return std::regex(pattern);
}

struct FaultCase {
    std::string name;          // the fault, as velmo_startup_faults takes it
    int exit_status;           // expected exit status, or -1 when a signal ends it
    int signal;                // expected signal, or 0
    std::string standard_error;
    // Extra variables set in the child; the only case that sets any is the last one.
    std::vector<std::pair<std::string, std::string>> environment = {};
};

// Lets gtest print a case by its fault name instead of as raw bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

// Both spawn-refused and stack-refused must give this same report, whether the spawn itself or its
// stack is refused.
const std::string kUnableToCreate =
    "thread 'main' panicked at src\\main:7:14:\n"
    "unable to create thread with 8MiB stack: Resource temporarily unavailable (os error 11)\n";

// "none" appears twice; the second run differs only by its environment, and the naming lambda adds
// "_initialiser_fails" to keep test names distinct.
const std::vector<FaultCase> kCases = {
    {"none", 0, 0, ""},
    {"spawn-refused", 101, 0, kUnableToCreate},
    {"stack-refused", 101, 0, kUnableToCreate},
    {"builder-panics", 101, 0,
     "thread 'usher generated context creation' panicked at src\\main:7:14:\n"
     "called `Result::unwrap()` on an `Err` value: injected version error\n"
     "usher: the generated context panicked during creation.\n"},
    {"builder-bad-address", 101, 0,
     "thread 'usher generated context creation' panicked at src\\main:7:14:\n"
     "called `Result::unwrap()` on an `Err` value: {text}\n"
     "usher: the generated context panicked during creation.\n"},
    {"builder-throws", -1, SIGABRT,
     "fatal runtime error: an exception that is not a panic escaped: injected failure\n"},
    {"builder-overflows", -1, SIGSEGV,
     "\nthread 'usher generated context creation' (id 2) has overflowed its stack\n"},
    {"slot-pending", 101, 0,
     "thread 'main' panicked at {location}:\ncalled `Option::unwrap()` on a `None` value\n"},
    {"slot-held", 101, 0,
     "thread 'main' panicked at {location}:\nthreads should not terminate unexpectedly\n"},
    {"thread-ids-exhausted", 101, 0,
     "thread 'main' panicked at {location}:\n"
     "failed to generate unique thread ID: bitspace exhausted\n"},
    {"main-throws", -1, SIGABRT,
     "fatal runtime error: an exception that is not a panic escaped: injected failure\n"},
    {"main-overflows", -1, SIGSEGV, "\nthread 'main' (id 1) has overflowed its stack\n"},
    {"main-out-of-memory", -1, SIGABRT, "fatal runtime error: memory allocation failed\n"},
    {"none", 255, 0, "", {{"VELMO_TEST_FAIL_STARTUP_INITIALISER", "1"}}},
};

class StartupFault : public testing::TestWithParam<FaultCase> {};

TEST_P(StartupFault, EndsWithItsStatusAndReport) {
    const FaultCase& fault = GetParam();
#ifdef VELMO_SANITIZED
    if (fault.name == "main-out-of-memory") {
        GTEST_SKIP() << "AddressSanitizer's operator new reports a failed allocation itself and never "
                        "calls the new handler, so the runtime's own report cannot run";
    }
#endif
    // Standard error is captured by default, so the full text can be matched.
    const ChildOutcome outcome = run_child(VELMO_STARTUP_FAULTS_PATH, {fault.name}, fault.environment);
    // A signal of 0 in the case means an exit is expected; otherwise the child must not exit and
    // must end by that signal.
    if (fault.signal == 0) {
        EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, fault.exit_status);
    } else {
        EXPECT_FALSE(outcome.exited) << "exited with " << outcome.exit_status;
        EXPECT_EQ(outcome.signal, fault.signal);
    }
    EXPECT_TRUE(std::regex_match(outcome.standard_error, expected_pattern(fault.standard_error)))
        << "standard error was:\n" << outcome.standard_error;
}

INSTANTIATE_TEST_SUITE_P(StartUp, StartupFault, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FaultCase>& param_info) {
                             std::string name = param_info.param.name + (param_info.param.environment.empty()
                                                                       ? ""
                                                                       : "_initialiser_fails");
                             // gtest accepts only letters, digits and '_' in parameter names, so
                             // '-' in fault names becomes '_'.
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

// A windowed process usually has no standard error, or one that nobody
// reads any more; its failures must end with the same status all the same.
struct SilentCase {
    std::string name;
    ChildStandardError standard_error;
    int exit_status;
};

void PrintTo(const SilentCase& silent, std::ostream* out) { *out << silent.name; }

class StartupFaultWithoutReader : public testing::TestWithParam<SilentCase> {};

TEST_P(StartupFaultWithoutReader, EndsWithTheSameStatus) {
    const SilentCase& silent = GetParam();
    // Only the exit status is checked, since nothing can be read from standard error in these
    // modes.
    const ChildOutcome outcome = run_child(VELMO_STARTUP_FAULTS_PATH, {silent.name}, {}, silent.standard_error);
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, silent.exit_status);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, StartupFaultWithoutReader,
    testing::Values(SilentCase{"spawn-refused", ChildStandardError::closed, 101},
                    SilentCase{"builder-panics", ChildStandardError::closed, 101},
                    SilentCase{"slot-held", ChildStandardError::closed, 101},
                    SilentCase{"spawn-refused", ChildStandardError::broken_pipe, 101},
                    SilentCase{"builder-panics", ChildStandardError::broken_pipe, 101},
                    SilentCase{"slot-held", ChildStandardError::broken_pipe, 101},
                    SilentCase{"none", ChildStandardError::broken_pipe, 0}),
    [](const testing::TestParamInfo<SilentCase>& param_info) {
        // Three faults appear in both modes, so the mode suffix keeps their test names distinct.
        std::string name = param_info.param.name +
                           (param_info.param.standard_error == ChildStandardError::closed ? "_closed"
                                                                                          : "_broken_pipe");
        for (char& c : name) {
            if (c == '-') c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace velmo::tests
