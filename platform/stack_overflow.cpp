#include "platform/stack_overflow.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/current_thread.h"
#include "platform/fatal_error.h"

namespace velmo::platform {
namespace {

// What the handler needs, in plain data so that a signal handler may read it.
struct OverflowReportState {
    std::uintptr_t guard_start = 0;
    std::uintptr_t guard_end = 0;
    const char* name = nullptr;
    std::size_t name_size = 0;
    std::uint64_t id = 0;
};
thread_local OverflowReportState t_report{};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The main thread's stack grows on demand and has no guard page of its own;
// the kernel keeps a gap of 256 pages below it, and any fault there is an
// overflow.
constexpr std::size_t kMainThreadGapPages = 256;

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

void write_all(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Decimal digits of `value` into `out`; returns the count. Async-signal-safe.
std::size_t format_decimal(std::uint64_t value, std::array<char, 20>& out) {
    std::array<char, 20> reversed{};
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

void report_overflow(const OverflowReportState& state) {
    constexpr std::string_view head = "\nthread '";
    constexpr std::string_view middle = "' (id ";
    constexpr std::string_view tail = ") has overflowed its stack\n";
    std::array<char, 20> digits{};
    const std::size_t digit_count = format_decimal(state.id, digits);
    write_all(head.data(), head.size());
    write_all(state.name, state.name_size);
    write_all(middle.data(), middle.size());
    write_all(digits.data(), digit_count);
    write_all(tail.data(), tail.size());
}

void on_segmentation_fault(int signal_number, siginfo_t* info, void* /*context*/) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const OverflowReportState& state = t_report;
    if (state.guard_end != 0 && address >= state.guard_start && address < state.guard_end) {
        report_overflow(state);
    }
    // Back to the default action: the faulting instruction runs again on
    // return and the system ends the process with this signal.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
}

GuardArea find_guard_area() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
    void* stack_low = nullptr;
    std::size_t stack_size = 0;
    std::size_t guard_size = 0;
    pthread_attr_getstack(&attributes, &stack_low, &stack_size);
    pthread_attr_getguardsize(&attributes, &guard_size);
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<std::uintptr_t>(stack_low);
    if (guard_size == 0) {
        // The main thread (see kMainThreadGapPages).
        const std::size_t gap = kMainThreadGapPages * page_size();
        return GuardArea{low > gap ? low - gap : 0, low + page_size()};
    }
    // Some C libraries count the guard inside the reported stack, others
    // below it; either way a fault within one guard size of the low end is
    // an overflow.
    return GuardArea{low - guard_size, low + guard_size};
}

}  // namespace

void install_stack_overflow_handler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = &on_segmentation_fault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGSEGV, &action, nullptr) != 0) {
            fatal_runtime_error("failed to install the stack overflow handler");
        }
    });
}

StackOverflowReport::StackOverflowReport() {
    const std::size_t page = page_size();
    const std::size_t wanted =
        std::max<std::size_t>(kStackOverflowReserve, static_cast<std::size_t>(sysconf(_SC_SIGSTKSZ)));
    const std::size_t stack_size = (wanted + page - 1) / page * page;
    // One extra page below the stack stays inaccessible, so that a handler
    // that runs out of room faults instead of writing over other memory.
    mapping_size_ = stack_size + page;
    void* mapping = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        // Without the alternate stack an overflow still ends the process by
        // SIGSEGV, only without the report.
        mapping_size_ = 0;
    } else {
        mprotect(mapping, page, PROT_NONE);
        alternate_stack_ = mapping;
        stack_t alternate{};
        alternate.ss_sp = static_cast<char*>(mapping) + page;
        alternate.ss_size = stack_size;
        sigaltstack(&alternate, nullptr);
    }

    const GuardArea guard = find_guard_area();
    const std::string_view name = current_thread_name();
    t_report = OverflowReportState{guard.start, guard.end, name.data(), name.size(), current_thread_id()};
}

StackOverflowReport::~StackOverflowReport() {
    t_report = OverflowReportState{};
    if (alternate_stack_ != nullptr) {
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        sigaltstack(&disable, nullptr);
        munmap(alternate_stack_, mapping_size_);
    }
}

GuardArea current_guard_area() { return GuardArea{t_report.guard_start, t_report.guard_end}; }

}  // namespace velmo::platform
