/*
 * Starts a program in a forked child with standard input and output on /dev/null and standard
 * error captured, closed, or on a pipe nobody reads. It reads the captured error to end of file
 * before waiting, so a child that writes more than the pipe holds cannot stall both sides. It then
 * waits and reports whether the child exited, with its status, or was ended by a signal.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace velmo::tests {

ChildOutcome run_child(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       ChildStandardError standard_error) {
    std::array<int, 2> pipe_ends{};
    // O_CLOEXEC keeps both pipe ends out of the executed program; the dup2 copy on descriptor 2
    // does not carry the flag, so only that copy survives execv.
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (standard_error == ChildStandardError::broken_pipe) {
        // Nobody will read: every write of the child meets a closed pipe.
        close(pipe_ends[0]);
        pipe_ends[0] = -1;
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // A zero core limit keeps children that the tests expect to end by SIGSEGV or SIGABRT from
        // writing core files.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        if (standard_error == ChildStandardError::closed) {
            close(STDERR_FILENO);
        } else {
            dup2(pipe_ends[1], STDERR_FILENO);
        }
        const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop its own writing end, or read would never see end of file while the
    // child runs; in the broken_pipe case this leaves the child's standard error with no reader at
    // all.
    close(pipe_ends[1]);

    ChildOutcome outcome;
    if (pipe_ends[0] >= 0) {
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = read(pipe_ends[0], buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            outcome.standard_error.append(buffer.data(), static_cast<std::size_t>(got));
        }
        close(pipe_ends[0]);
    }

    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    if (WIFEXITED(wait_status)) {
        outcome.exited = true;
        outcome.exit_status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        outcome.signal = WTERMSIG(wait_status);
    }
    return outcome;
}

}  // namespace velmo::tests
