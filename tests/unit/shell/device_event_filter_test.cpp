/*
 * Checks that raw_input_devices turns each DeviceEventFilter into two raw-input registrations,
 * mouse and keyboard, that share the filter's flag value. It also checks that the process-wide DPI
 * setting can be made only once: a later call reports that it did nothing, and the awareness stays
 * per-monitor v2.
 */
#include "shell/loop/device_event_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/dpi_awareness.h"

namespace velmo::shell {
namespace {

struct FilterCase {
    const char* name;
    DeviceEventFilter filter;
    std::uint32_t flags;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class RawInputDevices : public testing::TestWithParam<FilterCase> {};

TEST_P(RawInputDevices, RegistersMouseAndKeyboardWithTheFiltersFlags) {
    // Both devices carry the same flags; only the usage numbers 2 and 6 tell them apart.
    const std::vector<platform::RawInputDevice> expected{{1, 2, GetParam().flags}, {1, 6, GetParam().flags}};
    EXPECT_EQ(raw_input_devices(GetParam().filter), expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, RawInputDevices,
                         testing::Values(FilterCase{"Never", DeviceEventFilter::never, 0x1},
                                         FilterCase{"Foreground", DeviceEventFilter::foreground, 0x2000},
                                         FilterCase{"Always", DeviceEventFilter::always, 0x2100}),
                         [](const testing::TestParamInfo<FilterCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(DpiAwareness, OnlyTheFirstCallOfTheProcessActs) {
    // The result is ignored because an earlier call in the same test process may already have set
    // the awareness.
    platform::make_process_dpi_aware();
    EXPECT_FALSE(platform::make_process_dpi_aware());
    EXPECT_EQ(platform::process_dpi_awareness(), platform::DpiAwareness::per_monitor_v2);
}

}  // namespace
}  // namespace velmo::shell
