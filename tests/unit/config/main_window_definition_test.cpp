/*
 * Checks the main window record returned by make_main_window_definition, and the defaults of
 * WindowDefinition itself. The first test compares against a default record with six fields
 * changed, so any other field that departs from its default makes it fail. The last test pins
 * those defaults: thirteen flags true, nineteen false, 800 by 600, a standard title bar and the
 * default scroll bar style.
 */
#include "context/config/main_window_definition.h"

#include <gtest/gtest.h>

namespace velmo::context {
namespace {

TEST(MainWindowDefinition, DepartsFromTheDefaultsOnlyInItsOwnFields) {
    // Starts from the default record. Since the whole record must match and the third test finds
    // label main, create true and an index.html start address, those values must also be the
    // record's defaults.
    WindowDefinition expected;
    expected.title = "Velmo";
    expected.width = 1280.0;
    expected.height = 840.0;
    expected.minWidth = 380.0;
    expected.minHeight = 500.0;
    expected.center = true;
    EXPECT_EQ(make_main_window_definition(), expected);
}

TEST(MainWindowDefinition, MinimumSizeIs380WideAnd500High) {
    const WindowDefinition definition = make_main_window_definition();
    EXPECT_EQ(definition.minWidth, 380.0);
    EXPECT_EQ(definition.minHeight, 500.0);
}

TEST(MainWindowDefinition, LabelTitleSizeAndStartPath) {
    const WindowDefinition definition = make_main_window_definition();
    EXPECT_EQ(definition.label, "main");
    EXPECT_EQ(definition.title, "Velmo");
    EXPECT_EQ(definition.width, 1280.0);
    EXPECT_EQ(definition.height, 840.0);
    EXPECT_TRUE(definition.center);
    EXPECT_TRUE(definition.create);
    // The start address holds an AppPath of index.html, not a remote address.
    EXPECT_EQ(definition.url, WindowAddress{AppPath{"index.html"}});
}

// The record's own defaults are those of the window record's JSON form.
TEST(WindowDefinitionDefaults, ThirteenFlagsDefaultToTrue) {
    const WindowDefinition d;
    // Gathers the flags into arrays so one loop checks each group. The false group below holds
    // nineteen flags.
    const bool true_flags[] = {d.create,  d.dragDropEnabled, d.resizable,   d.maximizable,      d.minimizable,
                               d.closable, d.focus,          d.focusable,   d.visible,          d.decorations,
                               d.shadow,  d.allowLinkPreview, d.generalAutofillEnabled};
    for (const bool flag : true_flags) EXPECT_TRUE(flag);
    const bool false_flags[] = {d.center,
                                d.fullscreen,
                                d.transparent,
                                d.maximized,
                                d.alwaysOnBottom,
                                d.alwaysOnTop,
                                d.visibleOnAllWorkspaces,
                                d.contentProtected,
                                d.skipTaskbar,
                                d.noRedirectionBitmap,
                                d.hiddenTitle,
                                d.acceptFirstMouse,
                                d.incognito,
                                d.zoomHotkeysEnabled,
                                d.browserExtensionsEnabled,
                                d.useHttpsScheme,
                                d.javascriptDisabled,
                                d.disableInputAccessoryView,
                                d.limitNavigationsToAppBoundDomains};
    for (const bool flag : false_flags) EXPECT_FALSE(flag);
    EXPECT_EQ(d.width, 800.0);
    EXPECT_EQ(d.height, 600.0);
    EXPECT_EQ(d.titleBarStyle, TitleBarStyle::standard);
    EXPECT_EQ(d.scrollBarStyle, ScrollBarStyle::defaultStyle);
}

}  // namespace
}  // namespace velmo::context
