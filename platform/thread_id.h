#pragma once

#include <atomic>
#include <cstdint>

namespace velmo::platform {

// Hands out thread identities: 1, 2, 3, ... never reused. When the 64-bit
// space is used up, next() panics rather than repeat an identity.
class ThreadIdCounter {
public:
    constexpr ThreadIdCounter() = default;
    // Starts after `last_issued`; lets tests reach the end of the space.
    explicit constexpr ThreadIdCounter(std::uint64_t last_issued) : last_(last_issued) {}

    std::uint64_t next();

private:
    std::atomic<std::uint64_t> last_{0};
};

// The next identity from the process-wide counter.
std::uint64_t next_thread_id();

}  // namespace velmo::platform
