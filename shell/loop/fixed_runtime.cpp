/*
 * Points the web-view runtime at a fixed copy beside the executable. apply_web_view_install_mode
 * joins the configured path onto the executable's folder and stores the result in an environment
 * variable. When that fails it panics, with the name and value shown by debug_quoted.
 */
#include "shell/loop/fixed_runtime.h"

#include <cstdio>
#include <variant>

#include "platform/environment.h"
#include "shell/shell_panic.h"

namespace velmo::shell {

std::string join_runtime_folder(std::string_view folder, std::string_view path, std::string_view separator) {
    // A path that starts with the separator or '/' is kept whole. With folder "C:\app", path "rt"
    // and separator "\", the result is "C:\app\rt", and a folder already ending in "\" gets no
    // second one.
    if (path.starts_with(separator) || path.starts_with('/')) return std::string(path);
    std::string joined(folder);
    if (!joined.ends_with(separator)) joined += separator;
    joined += path;
    return joined;
}

std::string debug_quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\0': out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void apply_web_view_install_mode(const context::WebViewInstallMode& mode,
                                 const std::optional<std::filesystem::path>& executable,
                                 const platform::PlatformTraits& traits) {
    const auto* fixed = std::get_if<context::FixedRuntime>(&mode);
    if (fixed == nullptr || !executable) return;
    // A bare file name has no parent, and a root path is its own parent; in both cases nothing is
    // set.
    if (!executable->has_parent_path() || executable->parent_path() == *executable) return;
    const std::string folder = executable->parent_path().string();
    const std::string value = join_runtime_folder(folder, fixed->path, traits.fixed_runtime_join_separator);
    if (auto failure = platform::set_environment_variable(kWebViewFolderVariable, value)) {
        shell_panic("failed to set environment variable `" + debug_quoted(kWebViewFolderVariable) + "` to `" +
                    debug_quoted(value) + "`: " + failure->text);
    }
}

}  // namespace velmo::shell
