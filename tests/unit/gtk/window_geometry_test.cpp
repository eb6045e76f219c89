/*
 * Drives window_geometry with a table of rows. Each row starts from a default WindowDefinition,
 * changes some fields, and states the size, bounds and placement expected within a 1920 by 1080
 * work area. The rows show a default size of 800 by 600 and the size clamped to its minimum and
 * maximum. A position applies only when both x and y are set; it is rounded and wins over
 * centring. preventOverflow shrinks and moves the window onto the work area, optionally leaving a
 * margin.
 */
#include "shell/backend/gtk/window_geometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace velmo::shell::gtk {
namespace {

// change edits a default definition in place; name becomes the test's name and expected holds the
// whole result.
struct GeometryCase {
    const char* name;
    std::function<void(context::WindowDefinition&)> change;
    WindowGeometry expected;
};

class WindowGeometryTable : public testing::TestWithParam<GeometryCase> {};

constexpr ScreenArea kWorkArea{0, 0, 1920, 1080};

TEST_P(WindowGeometryTable, ReadsTheDefinition) {
    context::WindowDefinition definition;
    GetParam().change(definition);
    const WindowGeometry actual = window_geometry(definition, kWorkArea);
    const WindowGeometry& expected = GetParam().expected;
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.min_width, expected.min_width);
    EXPECT_EQ(actual.min_height, expected.min_height);
    EXPECT_EQ(actual.max_width, expected.max_width);
    EXPECT_EQ(actual.max_height, expected.max_height);
    EXPECT_EQ(actual.placement, expected.placement);
    // Rows that are not at_position fill x and y with 0 only to complete the initializer, so they
    // are not compared there.
    if (expected.placement == Placement::at_position) {
        EXPECT_EQ(actual.x, expected.x);
        EXPECT_EQ(actual.y, expected.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowGeometryTable,
    testing::Values(
        GeometryCase{"Defaults", [](auto&) {}, {800, 600, {}, {}, {}, {}, Placement::toolkit_default, 0, 0}},
        GeometryCase{"ProgramsMainWindow",
                     [](auto& d) {
                         d.width = 1280.0;
                         d.height = 840.0;
                         d.minWidth = 380.0;
                         d.minHeight = 500.0;
                         d.center = true;
                     },
                     {1280, 840, 380, 500, {}, {}, Placement::centred, 0, 0}},
        GeometryCase{"OnlyXIsNoPosition", [](auto& d) { d.x = 10.0; },
                     {800, 600, {}, {}, {}, {}, Placement::toolkit_default, 0, 0}},
        GeometryCase{"BothCoordinatesWinOverCentring",
                     [](auto& d) {
                         // 10.4 rounds to 10 and 20.6 to 21.
                         d.x = 10.4;
                         d.y = 20.6;
                         d.center = true;
                     },
                     {800, 600, {}, {}, {}, {}, Placement::at_position, 10, 21}},
        GeometryCase{"SizeKeptWithinBounds",
                     [](auto& d) {
                         // The width of 100 is raised to the 380 minimum and the height of 5000
                         // lowered to the 700 maximum; bounds left unset stay empty in the result.
                         d.width = 100.0;
                         d.height = 5000.0;
                         d.minWidth = 380.0;
                         d.maxHeight = 700.0;
                     },
                     {380, 700, 380, {}, {}, 700, Placement::toolkit_default, 0, 0}},
        GeometryCase{"OverflowKeptOnScreen",
                     [](auto& d) {
                         // Width 3000 is cut to the 1920 work-area width; x of 1800 is pulled back
                         // to 0 so the 1920-wide window fits, and y of -50 rises to 0.
                         d.width = 3000.0;
                         d.height = 500.0;
                         d.x = 1800.0;
                         d.y = -50.0;
                         d.preventOverflow = context::PreventOverflow{true};
                     },
                     {1920, 500, {}, {}, {}, {}, Placement::at_position, 0, 0}},
        GeometryCase{"OverflowWithMargin",
                     [](auto& d) {
                         d.width = 3000.0;
                         d.height = 2000.0;
                         // The expected size is 1920 - 20 = 1900 wide and 1080 - 80 = 1000 tall.
                         d.preventOverflow = context::PreventOverflow{context::OverflowMargin{20, 80}};
                     },
                     {1900, 1000, {}, {}, {}, {}, Placement::toolkit_default, 0, 0}},
        GeometryCase{"OverflowSwitchedOff",
                     [](auto& d) {
                         d.width = 3000.0;
                         // Switched off, the 3000 width stays beyond the 1920 work area.
                         d.preventOverflow = context::PreventOverflow{false};
                     },
                     {3000, 600, {}, {}, {}, {}, Placement::toolkit_default, 0, 0}},
        GeometryCase{"NonsenseSizesStayPositive",
                     [](auto& d) {
                         // A negative width and a NaN height both come out as 1.
                         d.width = -5.0;
                         d.height = std::numeric_limits<double>::quiet_NaN();
                     },
                     {1, 1, {}, {}, {}, {}, Placement::toolkit_default, 0, 0}}),
    [](const testing::TestParamInfo<GeometryCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velmo::shell::gtk
