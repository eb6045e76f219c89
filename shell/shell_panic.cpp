/*
 * Forwards a panic to the platform with the caller's position, trimming the file path so that it
 * starts at its last "shell/" segment.
 */
#include "shell/shell_panic.h"

#include <string_view>
#include <utility>

#include "platform/panic.h"

namespace velmo::shell {

void shell_panic(std::string message, platform::SourcePosition where) {
    std::string_view file = where.file_name();
    if (const auto at = file.rfind("shell/"); at != std::string_view::npos) file.remove_prefix(at);
    platform::panic(std::move(message), platform::PanicLocation{file, where.line(), where.column()});
}

}  // namespace velmo::shell
