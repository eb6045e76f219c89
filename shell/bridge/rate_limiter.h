#pragma once

#include <chrono>
#include <cstddef>

namespace velmo::shell::bridge {

// Lets at most `burst` events through in each interval; the first event let
// through after an interval has run out starts the next one. Pure: the caller
// gives the time.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(std::size_t burst, Clock::duration interval) noexcept : burst_(burst), interval_(interval) {}

    // Whether the event at `now` may go through.
    bool admit(Clock::time_point now) noexcept;

private:
    std::size_t burst_;
    Clock::duration interval_;
    bool started_ = false;
    Clock::time_point interval_start_{};
    std::size_t admitted_in_interval_ = 0;
};

}  // namespace velmo::shell::bridge
