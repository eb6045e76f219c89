#pragma once

#include <cstddef>
#include <cstdint>

namespace velmo::platform {

// Space kept for the report on each thread's alternate signal stack.
inline constexpr std::size_t kStackOverflowReserve = 20480;

// Installs, once per process, the SIGSEGV handler that reports a stack
// overflow. A fault on the faulting thread's guard area writes an empty line,
// then "thread '<name>' (id <n>) has overflowed its stack"; every SIGSEGV then
// goes back to the default action, so the system ends the process by the
// signal.
void install_stack_overflow_handler();

// Prepares the calling thread for the report: an alternate signal stack (the
// overflowed stack has no room left for the handler) and the thread's guard
// area, taken with its name and identity from the current thread record, so
// set that record first. Undone when the object is destroyed.
class StackOverflowReport {
public:
    StackOverflowReport();
    ~StackOverflowReport();
    StackOverflowReport(const StackOverflowReport&) = delete;
    StackOverflowReport& operator=(const StackOverflowReport&) = delete;

private:
    void* alternate_stack_ = nullptr;  // mapping owned by this object
    std::size_t mapping_size_ = 0;
};

// The address range that counts as the calling thread's guard area; for tests.
struct GuardArea {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};
GuardArea current_guard_area();

}  // namespace velmo::platform
