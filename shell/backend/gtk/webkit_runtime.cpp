/*
 * Checks whether the loaded WebKitGTK can be used, and wraps two calls on it. The check compares
 * the library's version with 2.40, then looks for both helper programs in each candidate folder
 * derived from the library's own location. The other two functions start a script without waiting
 * for it, and read a string a page posted.
 */
#include "shell/backend/gtk/webkit_runtime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include "shell/backend/gtk/gobject_ptr.h"

namespace velmo::shell::gtk {
namespace {

constexpr unsigned kOldestMajor = 2;
constexpr unsigned kOldestMinor = 40;
constexpr std::string_view kProgramFolder = "webkit2gtk-4.1";
constexpr std::array<std::string_view, 2> kHelperPrograms = {"WebKitWebProcess", "WebKitNetworkProcess"};

bool recent_enough() {
    const unsigned major = webkit_get_major_version();
    // For example, 2.38 fails while 2.40 and 3.0 pass; the minor version matters only when the
    // major is exactly 2.
    return major > kOldestMajor || (major == kOldestMajor && webkit_get_minor_version() >= kOldestMinor);
}

// The folder of the loaded WebKitGTK library, found from one of its symbols.
std::optional<std::filesystem::path> library_folder() {
    Dl_info info{};
    // dladdr reports the file of the shared object holding the symbol; a zero result or no file
    // name leaves the folder unknown.
    if (dladdr(reinterpret_cast<void*>(&webkit_web_view_new), &info) == 0 || info.dli_fname == nullptr) {
        return std::nullopt;
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

// Where WebKitGTK installs its helper programs: beside the library (Debian's
// layout) or in the libexec folder next to the library folder.
std::vector<std::filesystem::path> helper_folders() {
    std::vector<std::filesystem::path> folders;
    if (const auto library = library_folder()) {
        // For a library in /usr/lib/x86_64-linux-gnu, these give
        // /usr/lib/x86_64-linux-gnu/webkit2gtk-4.1 and /usr/lib/libexec/webkit2gtk-4.1.
        folders.push_back(*library / kProgramFolder);
        folders.push_back(library->parent_path() / "libexec" / kProgramFolder);
    }
    // The fixed folder is tried last, and it is the only one tried when the library could not be
    // located.
    folders.push_back(std::filesystem::path("/usr/libexec") / kProgramFolder);
    return folders;
}

bool executable(const std::filesystem::path& program) {
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return std::filesystem::is_regular_file(program, error) && access(program.c_str(), X_OK) == 0;
}

}  // namespace

bool web_view_runtime_usable() {
    if (!recent_enough()) return false;
    for (const auto& folder : helper_folders()) {
        bool complete = true;
        // A folder counts only when it holds both programs; one program in each of two folders
        // does not make the runtime usable.
        for (const auto program : kHelperPrograms) complete = complete && executable(folder / program);
        if (complete) return true;
    }
    return false;
}

void run_script(WebKitWebView* view, std::string_view script) {
    // The explicit length lets a string_view that is not NUL-terminated pass; with no callback, no
    // result is collected.
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

std::optional<std::string> posted_text(WebKitJavascriptResult* result) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (value == nullptr || !jsc_value_is_string(value)) return std::nullopt;
    // As bytes, so that a text holding a NUL arrives whole.
    GBytes* bytes = jsc_value_to_string_as_bytes(value);
    if (bytes == nullptr) return std::nullopt;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // A null data pointer yields an empty text.
    std::string text(data == nullptr ? "" : std::string(data, size));
    g_bytes_unref(bytes);
    return text;
}

}  // namespace velmo::shell::gtk
