// Reports, into the file named by its first argument, what its descriptors
// 0, 1 and 2 are once the runtime has started, and which descriptor a file
// opened by a static initialiser got. The standard-streams tests start it
// with some of 0, 1 and 2 closed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/runtime_start.h"
#include "platform/startup_initialiser.h"

namespace {

int g_initialiser_descriptor = -1;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): set once before main

// Stands in for any initialiser of a library that opens a file before main.
bool open_a_file_early() {
    g_initialiser_descriptor = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    return true;
}
const velmo::platform::StartupInitialiser k_open_early{&open_a_file_early};

// "closed", "null" (the /dev/null device), or "device:inode" of what is open.
std::string describe(int descriptor) {
    struct stat seen {};
    if (fstat(descriptor, &seen) != 0) return "closed";
    struct stat null_device {};
    if (stat("/dev/null", &null_device) == 0 && S_ISCHR(seen.st_mode) && seen.st_rdev == null_device.st_rdev) {
        return "null";
    }
    return std::to_string(seen.st_dev) + ":" + std::to_string(seen.st_ino);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string report_path = argv[1];
    return velmo::platform::run_main([&] {
        std::ofstream report(report_path);
        for (int descriptor = 0; descriptor <= 2; ++descriptor) report << describe(descriptor) << '\n';
        report << g_initialiser_descriptor << '\n';
    });
}
