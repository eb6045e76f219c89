/*
 * Runs each SIGTERM scenario in a forked child and judges it by what the child wrote and how it
 * ended. With a TerminationWatch alive, a first SIGTERM only asks: the callback runs later, during
 * GLib main-context iteration, and the process then ends as SIGTERM would end it. A second SIGTERM
 * ends it at once. Once the watch is destroyed, SIGTERM again ends the process directly.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/termination_request.h"

namespace velmo::platform {
namespace {

struct Ending {
    int status = 0;
    std::string said;  // what the child wrote before it ended
};

// Runs `child` in a child process whose standard output is a pipe read here.
template <class Child>
Ending run_child(Child child) {
    int out[2];
    // The child's standard output becomes the write end, so each say in the child reaches the
    // parent's buffer.
    EXPECT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::dup2(out[1], STDOUT_FILENO);
        // _exit after the body ends the child without atexit handlers or gtest teardown. An exit
        // with status 0 means no signal ended it, which the WIFSIGNALED checks catch.
        child();
        ::_exit(0);
    }
    ::close(out[1]);
    Ending ending;
    char buffer[256];
    // read only reaches end of stream once every write end is closed: the parent's copy above, and
    // the child's when it exits or dies.
    ssize_t got = 0;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) ending.said.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    // The raw status is kept so tests can decode it with WIFSIGNALED and WTERMSIG.
    EXPECT_EQ(::waitpid(pid, &ending.status, 0), pid);
    return ending;
}

// write(2) sends the bytes at once; text left in a stdio buffer would be lost when a signal kills
// the child.
void say(const char* text) { [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text, std::strlen(text)); }

TEST(TerminationWatch, ASigtermRunsTheLastWordsOnTheMainContextThenEndsAsTheSignalWould) {
    const Ending ending = run_child([] {
        TerminationWatch watch([] { say("last words;"); });
        ::kill(::getpid(), SIGTERM);
        say("still running;");  // the signal only asked
        // Non-blocking iterations of the default context give the watch a chance to run the
        // callback. "loop left;" never appearing shows the process ended inside the loop.
        for (int i = 0; i < 1000; ++i) g_main_context_iteration(nullptr, FALSE);
        say("loop left;");
    });
    // The order shows the callback ran after kill returned, not inside the signal.
    EXPECT_EQ(ending.said, "still running;last words;");
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << ending.status;
    EXPECT_EQ(WTERMSIG(ending.status), SIGTERM);
}

TEST(TerminationWatch, ASecondSigtermEndsTheProcessAtOnce) {
    const Ending ending = run_child([] {
        TerminationWatch watch([] { say("last words;"); });
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGTERM);
        say("not reached;");
    });
    // Nothing at all, not even the last words, reaches the pipe before the second signal ends the
    // child.
    EXPECT_EQ(ending.said, "");
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << ending.status;
    EXPECT_EQ(WTERMSIG(ending.status), SIGTERM);
}

TEST(TerminationWatch, WithoutAWatchSigtermHasItsDefaultActionBack) {
    const Ending ending = run_child([] {
        { TerminationWatch watch([] { say("last words;"); }); }
        ::kill(::getpid(), SIGTERM);
        say("not reached;");
    });
    EXPECT_EQ(ending.said, "");
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << ending.status;
    EXPECT_EQ(WTERMSIG(ending.status), SIGTERM);
}

}  // namespace
}  // namespace velmo::platform
