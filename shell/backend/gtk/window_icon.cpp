/*
 * Copies an application icon's RGBA bytes into a GdkPixbuf with alpha at 8 bits per channel, and
 * rejects icons whose stated size and byte count disagree.
 */
#include "shell/backend/gtk/window_icon.h"

#include <cstdint>
#include <limits>

namespace velmo::shell::gtk {

GObjectPtr<GdkPixbuf> pixbuf_from_icon(const context::AppIcon& icon) {
    // A quarter of the int range, so width times 4 (the row stride) still fits in an int.
    constexpr std::uint64_t kLargestSide = std::numeric_limits<int>::max() / 4;
    if (icon.width == 0 || icon.height == 0 || icon.width > kLargestSide || icon.height > kLargestSide ||
        icon.rgba.size() != std::uint64_t{icon.width} * icon.height * 4U) {
        return nullptr;
    }
    GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8,
                                                           static_cast<int>(icon.width),
                                                           static_cast<int>(icon.height),
                                                           static_cast<int>(icon.width * 4U)));
    // g_bytes_new copied the pixels; this reference is released once the pixbuf has been given the
    // bytes.
    g_bytes_unref(pixels);
    return pixbuf;
}

}  // namespace velmo::shell::gtk
