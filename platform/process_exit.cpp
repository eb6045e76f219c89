#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace velmo::platform {

void exit_process(int status) {
    std::fflush(nullptr);
    std::exit(status);
}

}  // namespace velmo::platform
