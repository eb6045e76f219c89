/*
 * Checks ReloadLimiter, which allows a reload only while fewer allowed reloads than its limit fall
 * within the last period; refused asks are not counted. Times are built from a default time_point,
 * so no real clock is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "shell/own_pages/reload_limiter.h"

namespace velmo::shell {
namespace {

using std::chrono::seconds;

struct LimiterCase {
    const char* name;
    std::size_t limit;
    seconds period;
    // Seconds since the start at which a reload is asked for, and whether
    // it is allowed.
    std::vector<std::pair<int, bool>> asks;
};

class ReloadLimiterCases : public testing::TestWithParam<LimiterCase> {};

TEST_P(ReloadLimiterCases, AllowsAtMostTheLimitWithinAnyPeriod) {
    const LimiterCase& c = GetParam();
    ReloadLimiter limiter(c.limit, c.period);
    const ReloadLimiter::Clock::time_point start{};
    for (const auto& [at, allowed] : c.asks) {
        EXPECT_EQ(limiter.allow(start + seconds(at)), allowed) << "at " << at << " s";
    }
}

// A reload exactly one period old no longer counts. In the sliding case, at 60 s the window holds
// 50 and 55, so the ask is allowed. At 100 s it holds 50, 55 and 60, so the ask is refused. At 110
// s only 55 and 60 remain, so it is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadLimiterCases,
    testing::Values(
        LimiterCase{"UpToTheLimitAtOnce", 3, seconds(60), {{0, true}, {0, true}, {0, true}, {0, false}, {0, false}}},
        LimiterCase{"AgainOnceThePeriodHasPassed", 3, seconds(60),
                    {{0, true}, {1, true}, {2, true}, {59, false}, {60, true}, {60, false}, {61, true}, {62, true},
                     {63, false}}},
        LimiterCase{"RefusedAsksAreNotCounted", 2, seconds(10),
                    {{0, true}, {1, true}, {2, false}, {3, false}, {9, false}, {10, true}, {11, true}, {12, false}}},
        LimiterCase{"SpreadOutReloadsAreAllAllowed", 3, seconds(60),
                    {{0, true}, {30, true}, {60, true}, {90, true}, {120, true}, {150, true}}},
        LimiterCase{"TheSlidingWindowCountsOnlyRecentReloads", 3, seconds(60),
                    {{0, true}, {50, true}, {55, true}, {58, false}, {60, true}, {100, false}, {110, true}}},
        LimiterCase{"ALimitOfNoneRefusesEverything", 0, seconds(60), {{0, false}, {1000, false}}}),
    [](const testing::TestParamInfo<LimiterCase>& param_info) { return std::string(param_info.param.name); });

// web_process_reload_limiter allows three reloads per 60 seconds, as the refusal at 59 s and the
// allowance at 60 s show.
TEST(ReloadLimiter, TheProgramsRuleIsThreeAMinute) {
    ReloadLimiter limiter = web_process_reload_limiter();
    const ReloadLimiter::Clock::time_point start{};
    EXPECT_TRUE(limiter.allow(start));
    EXPECT_TRUE(limiter.allow(start + seconds(1)));
    EXPECT_TRUE(limiter.allow(start + seconds(2)));
    EXPECT_FALSE(limiter.allow(start + seconds(59)));
    EXPECT_TRUE(limiter.allow(start + seconds(60)));
}

}  // namespace
}  // namespace velmo::shell
