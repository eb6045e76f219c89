/*
 * Checks RateLimiter with a table of event times, each mapped by admit to '+' or '-'. Per the
 * rows, a window opens at the first event after the previous window has run out and admits up to
 * burst events until interval has passed from its start. A zero burst admits nothing at all.
 */
#include "shell/bridge/rate_limiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::shell::bridge {
namespace {

using std::chrono::milliseconds;
using Clock = RateLimiter::Clock;

struct LimiterCase {
    const char* name;
    std::size_t burst;
    milliseconds interval;
    std::vector<int> event_times_ms;
    std::string expected;  // one character an event: '+' admitted, '-' not
};

class RateLimiterTable : public testing::TestWithParam<LimiterCase> {};

TEST_P(RateLimiterTable, AdmitsAtMostTheBurstInEachInterval) {
    const LimiterCase& c = GetParam();
    RateLimiter limiter(c.burst, c.interval);
    const Clock::time_point origin = Clock::time_point{} + std::chrono::hours(1);
    std::string seen;
    for (const int at : c.event_times_ms) seen += limiter.admit(origin + milliseconds(at)) ? '+' : '-';
    EXPECT_EQ(seen, c.expected);
}

// Trace of IntervalStartsAtItsFirstEvent: 0 and 1 fill the window opened at 0. Then 1500 opens a
// window ending at 2500, which admits 1500 and 2400 but not 2499. 2500, exactly one interval on,
// opens another window. LongSilence shows that a long gap grants one fresh burst, not many.
INSTANTIATE_TEST_SUITE_P(
    Table, RateLimiterTable,
    testing::Values(
        LimiterCase{"UnderTheBurst", 3, milliseconds(1000), {0, 1, 2}, "+++"},
        LimiterCase{"FloodInOneInterval", 3, milliseconds(1000), {0, 1, 2, 3, 4, 999}, "+++---"},
        LimiterCase{"NextIntervalStartsAfresh", 2, milliseconds(1000), {0, 1, 2, 1000, 1001, 1002}, "++-++-"},
        LimiterCase{"IntervalStartsAtItsFirstEvent", 2, milliseconds(1000), {0, 1, 1500, 2400, 2499, 2500},
                    "++++-+"},
        LimiterCase{"ZeroBurstAdmitsNothing", 0, milliseconds(1000), {0, 5000}, "--"},
        LimiterCase{"LongSilence", 1, milliseconds(10), {0, 1, 100000, 100001}, "+-+-"}),
    [](const testing::TestParamInfo<LimiterCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmo::shell::bridge
