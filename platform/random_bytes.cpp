/*
 * Fills a buffer completely from getrandom, looping because one call may return fewer bytes than
 * asked.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/fatal_error.h"

namespace velmo::platform {

void fill_random_bytes(std::span<std::byte> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            // An interrupted call is retried; any other error ends the process instead of leaving
            // bytes unfilled.
            if (errno == EINTR) continue;
            fatal_runtime_error("the kernel's random generator failed");
        }
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace velmo::platform
