// The runtime's start opens /dev/null on each closed standard descriptor
// before anything else of the process opens one.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmo::tests {
namespace {

// One test case: a name used in the temporary folder and in the test's name, and which of
// descriptors 0, 1 and 2 the child closes before exec.
struct ClosedCase {
    const char* name;
    std::array<bool, 3> closed;  // descriptors 0, 1, 2
};

// Uses the same "device:inode" form as the reporting program's describe, so a kept descriptor's
// report line compares equal to this file's identity; "missing" when stat fails.
std::string identity_of(const std::filesystem::path& path) {
    struct stat seen {};
    if (stat(path.c_str(), &seen) != 0) return "missing";
    return std::to_string(seen.st_dev) + ":" + std::to_string(seen.st_ino);
}

// Runs the reporting program with 0, 1 and 2 on a file of the test's own,
// minus the closed ones; returns the report's lines and the exit status.
std::vector<std::string> run_with_closed(const std::array<bool, 3>& closed, const std::filesystem::path& own,
                                         const std::filesystem::path& report, int& status) {
    const pid_t child = fork();
    if (child == 0) {
        const int file = open(own.c_str(), O_RDWR | O_CLOEXEC);
        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
            if (closed[static_cast<std::size_t>(descriptor)]) {
                close(descriptor);
            } else {
                // The file was opened with O_CLOEXEC, but dup2 copies do not carry that flag, so
                // only descriptors 0 to 2 reach the reporting program.
                dup2(file, descriptor);
            }
        }
        execl(VELMO_STANDARD_STREAMS_PATH, VELMO_STANDARD_STREAMS_PATH, report.c_str(), nullptr);
        _exit(127);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    // -1 when the child was ended by a signal, so the ASSERT on 0 in the test fails for that case
    // as well.
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    std::vector<std::string> lines;
    std::ifstream input(report);
    for (std::string line; std::getline(input, line);) lines.push_back(line);
    return lines;
}

class StandardStreams : public testing::TestWithParam<ClosedCase> {
protected:
    void SetUp() override {
        // The process id and case name keep the folder apart per case and per test run.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-streams-" + std::to_string(getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(folder_);
        // Writes one byte so the file exists before the child opens it with O_RDWR, which does not
        // create it.
        std::ofstream(folder_ / "own").put('x');
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(StandardStreams, ClosedOnesBecomeDevNullBeforeAnyInitialiserOpensAFile) {
    int status = -1;
    const std::vector<std::string> lines = run_with_closed(GetParam().closed, folder_ / "own", folder_ / "report",
                                                           status);
    ASSERT_EQ(status, 0);
    // Three descriptor lines and then the descriptor that the early initialiser got.
    ASSERT_EQ(lines.size(), 4U);
    const std::string own = identity_of(folder_ / "own");
    for (std::size_t descriptor = 0; descriptor < 3; ++descriptor) {
        EXPECT_EQ(lines[descriptor], GetParam().closed[descriptor] ? "null" : own) << "descriptor " << descriptor;
    }
    // open returns the lowest free descriptor, so had the runtime filled closed standard
    // descriptors only after static initialisers, the early open would have got 0, 1 or 2 in every
    // case with one closed.
    EXPECT_GE(std::stoi(lines[3]), 3) << "a file opened before main became a standard descriptor";
}

// The cases cover none closed, each one alone, the pair 0 and 2, and all three; the last argument
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(Start, StandardStreams,
                         testing::Values(ClosedCase{"none", {false, false, false}},
                                         ClosedCase{"input", {true, false, false}},
                                         ClosedCase{"output", {false, true, false}},
                                         ClosedCase{"error", {false, false, true}},
                                         ClosedCase{"input_and_error", {true, false, true}},
                                         ClosedCase{"all", {true, true, true}}),
                         [](const testing::TestParamInfo<ClosedCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmo::tests
