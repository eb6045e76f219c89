#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/source_position.h"

namespace velmo::platform {

// Where a panic was raised, as the report names it ("file:line:column").
struct PanicLocation {
    std::string_view file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;

    // The caller's own source position; the runtime uses it for its own panics.
    static constexpr PanicLocation here(
        SourcePosition where = SourcePosition::current()) {
        return PanicLocation{where.file_name(), where.line(), where.column()};
    }
};

// The location that the program's start-up code reports for its own failures.
inline constexpr PanicLocation kContextBuilderLocation{"src\\main", 7, 14};
inline constexpr PanicLocation kShellAssemblyLocation{"src\\main", 8, 10};

// A failure of the program's own code. Deliberately not derived from
// std::exception, so that no generic `catch (const std::exception&)` can
// swallow it: only the runtime's catchers (thread start, runtime start, the
// event loop's panic slot) take it.
struct Panic {
    std::string message;
};

// Writes the panic report (thread name, location, message) to standard error
// at once, then throws a Panic so that unwinding releases everything built so
// far, newest first.
[[noreturn]] void panic(std::string message, PanicLocation where);

// The report text, as panic() writes it; exposed for tests.
std::string format_panic_report(std::string_view thread_name, PanicLocation where,
                                std::string_view message);

}  // namespace velmo::platform
