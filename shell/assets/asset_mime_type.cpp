/*
 * Asks GIO for a content type from the key and bytes, then maps it to a MIME type. Both GIO
 * strings are freed by unique_ptr, and a null from either step gives "application/octet-stream".
 */
#include "shell/assets/asset_mime_type.h"

#include <gio/gio.h>

#include <memory>

namespace velmo::shell {

std::string asset_mime_type(std::string_view key, std::span<const std::uint8_t> bytes) {
    const std::string name(key);
    const std::unique_ptr<gchar, decltype(&g_free)> type(
        g_content_type_guess(name.c_str(), bytes.data(), bytes.size(), nullptr), &g_free);
    const std::unique_ptr<gchar, decltype(&g_free)> mime(
        type ? g_content_type_get_mime_type(type.get()) : nullptr, &g_free);
    return mime ? std::string(mime.get()) : std::string("application/octet-stream");
}

}  // namespace velmo::shell
