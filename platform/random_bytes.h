#pragma once

#include <cstddef>
#include <span>

namespace velmo::platform {

// Fills `out` with random bytes from the kernel's generator (getrandom). The
// generator blocks only until the kernel's pool is first seeded and does not
// fail afterwards; an unexpected failure ends the process.
void fill_random_bytes(std::span<std::byte> out);

}  // namespace velmo::platform
