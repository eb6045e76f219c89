/*
 * Fixed-window limiting: the first call, or the first call at least one interval after the window
 * began, opens a new window and resets the count.
 */
#include "shell/bridge/rate_limiter.h"

namespace velmo::shell::bridge {

bool RateLimiter::admit(Clock::time_point now) noexcept {
    if (!started_ || now - interval_start_ >= interval_) {
        started_ = true;
        interval_start_ = now;
        admitted_in_interval_ = 0;
    }
    if (admitted_in_interval_ >= burst_) return false;
    ++admitted_in_interval_;
    return true;
}

}  // namespace velmo::shell::bridge
