#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmo::tests {

// How a child process ended and what it wrote to standard error.
struct ChildOutcome {
    bool exited = false;    // ended by exit (else by a signal)
    int exit_status = -1;   // when exited
    int signal = 0;         // when ended by a signal
    std::string standard_error;
};

// What the child's standard error is.
enum class ChildStandardError {
    captured,     // a pipe read into ChildOutcome::standard_error
    closed,       // no stream at all
    broken_pipe,  // a pipe whose reading end is already closed
};

// Runs `program` with `arguments`, extra environment `environment` (name,
// value) and no core dumps; waits for it.
ChildOutcome run_child(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment = {},
                       ChildStandardError standard_error = ChildStandardError::captured);

}  // namespace velmo::tests
