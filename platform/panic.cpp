/*
 * Formats the panic report, writes it to standard error and throws the Panic that unwinds.
 */
#include "platform/panic.h"

#include <cstdio>

#include "platform/current_thread.h"

namespace velmo::platform {

// For thread "main" at {"src\main", 7, 14} with message "boom" it gives "thread 'main' panicked at
// src\main:7:14:\nboom\n".
std::string format_panic_report(std::string_view thread_name, PanicLocation where,
                                std::string_view message) {
    std::string report = "thread '";
    report += thread_name;
    report += "' panicked at ";
    report += where.file;
    report += ':';
    report += std::to_string(where.line);
    report += ':';
    report += std::to_string(where.column);
    report += ":\n";
    report += message;
    report += '\n';
    return report;
}

void panic(std::string message, PanicLocation where) {
    const std::string report = format_panic_report(current_thread_name(), where, message);
    // The report is written and flushed before the throw, so it is on standard error even when no
    // catcher then prints anything.
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    throw Panic{std::move(message)};
}

}  // namespace velmo::platform
