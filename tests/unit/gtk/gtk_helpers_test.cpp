/*
 * Tests small GTK helpers: escaping message-dialog text into markup with a clickable link,
 * choosing the data and cache folders for a window definition, and turning AppIcon RGBA bytes into
 * a GdkPixbuf.
 */
#include <gtest/gtest.h>

#include "shell/backend/gtk/message_dialog.h"
#include "shell/backend/gtk/web_contexts.h"
#include "shell/backend/gtk/window_icon.h"

namespace velmo::shell::gtk {
namespace {

TEST(DialogMarkup, EscapesTheTextsAndMakesTheLinkClickable) {
    MessageDialog dialog;
    dialog.text_before_link = "a <b> & c ";
    dialog.link = "https://example.test/?a=1&b=\"2\"";
    dialog.text_after_link = " <end>";
    // The link appears twice, as the href and as its visible text. Both copies are escaped, with
    // quotes written as &quot;.
    EXPECT_EQ(dialog_markup(dialog),
              "a &lt;b&gt; &amp; c <a href=\"https://example.test/?a=1&amp;b=&quot;2&quot;\">"
              "https://example.test/?a=1&amp;b=&quot;2&quot;</a> &lt;end&gt;");
}

TEST(DataFolders, DefaultToTheIdentifierUnderTheUsersFolders) {
    const context::WindowDefinition definition;
    // A default WindowDefinition sets no data directory, so both folders are the identifier placed
    // under GLib's user data and cache directories.
    const DataFolders folders = data_folders_for(definition, "app.quorbell.desktop");
    EXPECT_EQ(folders.data, std::filesystem::path(g_get_user_data_dir()) / "app.quorbell.desktop");
    EXPECT_EQ(folders.cache, std::filesystem::path(g_get_user_cache_dir()) / "app.quorbell.desktop");
}

TEST(DataFolders, ADataDirectoryHoldsBoth) {
    context::WindowDefinition definition;
    definition.dataDirectory = "/tmp/velmo-data";
    // With dataDirectory set, that directory holds the data and the cache goes in its "cache"
    // subfolder.
    EXPECT_EQ(data_folders_for(definition, "app.quorbell.desktop"),
              (DataFolders{"/tmp/velmo-data", "/tmp/velmo-data/cache"}));
}

TEST(WindowIcon, KeepsThePixels) {
    // 2×1 pixels at four bytes each is 8 bytes, which are read back unchanged with alpha.
    const context::AppIcon icon{{1, 2, 3, 4, 5, 6, 7, 8}, 2, 1};
    const auto pixbuf = pixbuf_from_icon(icon);
    ASSERT_NE(pixbuf, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), 2);
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), 1);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf.get()));
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf.get());
    EXPECT_EQ(std::vector<guint8>(pixels, pixels + 8), icon.rgba);
}

TEST(WindowIcon, RefusesPixelsThatDoNotMatchTheSize) {
    // 4 bytes is too few for 2×1 pixels, and an empty 0×0 icon is refused as well.
    EXPECT_EQ(pixbuf_from_icon(context::AppIcon{{1, 2, 3, 4}, 2, 1}), nullptr);
    EXPECT_EQ(pixbuf_from_icon(context::AppIcon{{}, 0, 0}), nullptr);
}

}  // namespace
}  // namespace velmo::shell::gtk
