#pragma once

#include <cstdint>
#include <variant>

#include "shell/loop/run_event.h"

namespace velmo::shell {

// An exit request with a code, raised by the shell's own code.
struct ExitRequestMessage {
    std::int32_t code = 0;
};

// What travels through the loop's own channel to the loop thread.
using LoopMessage = std::variant<ExitRequestMessage, MenuEvent>;

}  // namespace velmo::shell
