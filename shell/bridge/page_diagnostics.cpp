/*
 * Writes rate-limited, non-blocking lines about ignored page messages, and carries a count of the
 * messages that got no line into the next line that goes out.
 */
#include "shell/bridge/page_diagnostics.h"

#include <string>
#include <utility>

#include "shell/fixed_names.h"

namespace velmo::shell::bridge {

PageDiagnostics::PageDiagnostics(int descriptor, Now now)
    : writer_(descriptor), limiter_(kPageDiagnosticBurst, kPageDiagnosticInterval), now_(std::move(now)) {}

void PageDiagnostics::report_ignored(std::string_view why) {
    if (!limiter_.admit(now_())) {
        ++unreported_;
        return;
    }
    const std::string prefix = std::string(kShellName) + ": ";
    std::string text;
    // After three dropped reports, the next admitted one writes a count line of 3 before its own
    // line.
    if (unreported_ > 0) {
        text += prefix + "ignored " + std::to_string(unreported_) + " more page messages without a line each\n";
    }
    text += prefix + "ignored a page message: ";
    text += why;
    text += '\n';
    // One write, so that the count and the line go together or not at all.
    if (writer_.write(text) == platform::NonBlockingWriter::Outcome::written) {
        unreported_ = 0;
    } else {
        // A failed write adds this message to the count as well.
        ++unreported_;
    }
}

}  // namespace velmo::shell::bridge
