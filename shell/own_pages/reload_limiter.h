#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace velmo::shell {

// Allows at most `limit` reloads within any `period`: a page whose web
// process keeps ending is not reloaded for ever.
class ReloadLimiter {
public:
    using Clock = std::chrono::steady_clock;

    ReloadLimiter(std::size_t limit, Clock::duration period);

    // Whether a reload at `now` is allowed; an allowed one is counted.
    // Times are expected in non-decreasing order.
    bool allow(Clock::time_point now);

private:
    std::size_t limit_;
    Clock::duration period_;
    std::deque<Clock::time_point> allowed_;  // the reloads still within the period, oldest first
};

// The program's rule: three reloads a minute.
ReloadLimiter web_process_reload_limiter();

}  // namespace velmo::shell
