#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/non_blocking_writer.h"
#include "shell/bridge/rate_limiter.h"

namespace velmo::shell::bridge {

// The lines that a page can cause, one for each page message that goes no
// further (malformed, no key, a wrong key): bounded and never blocking, so
// that no page can flood standard error or stall the loop thread on it.
// At most kPageDiagnosticBurst lines go out in each kPageDiagnosticInterval;
// the messages left without a line, and lines the stream could not take at
// once, are counted, and the next line that goes out is preceded by one line
// with that count. Loop thread only.
class PageDiagnostics {
public:
    static constexpr std::size_t kPageDiagnosticBurst = 5;
    static constexpr std::chrono::seconds kPageDiagnosticInterval{10};

    using Now = std::function<RateLimiter::Clock::time_point()>;

    explicit PageDiagnostics(int descriptor = STDERR_FILENO, Now now = &RateLimiter::Clock::now);

    // "usher: ignored a page message: <why>".
    void report_ignored(std::string_view why);

    // Messages ignored without a line of their own since the last line.
    std::uint64_t unreported() const noexcept { return unreported_; }

private:
    platform::NonBlockingWriter writer_;
    RateLimiter limiter_;
    Now now_;
    std::uint64_t unreported_ = 0;
};

}  // namespace velmo::shell::bridge
