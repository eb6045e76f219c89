/*
 * A sliding-window limit: each allow call first drops the recorded times that are a full period
 * old, then records now and accepts only if fewer than limit remain.
 */
#include "shell/own_pages/reload_limiter.h"

namespace velmo::shell {

ReloadLimiter::ReloadLimiter(std::size_t limit, Clock::duration period) : limit_(limit), period_(period) {}

bool ReloadLimiter::allow(Clock::time_point now) {
    while (!allowed_.empty() && now - allowed_.front() >= period_) allowed_.pop_front();
    if (allowed_.size() >= limit_) return false;
    allowed_.push_back(now);
    return true;
}

ReloadLimiter web_process_reload_limiter() { return ReloadLimiter(3, std::chrono::minutes(1)); }

}  // namespace velmo::shell
