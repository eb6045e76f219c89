#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo::platform {

// The runtime's own record of a thread it knows: a process-wide identity and
// the full name (the kernel keeps only 15 bytes of a name; panic reports and
// the stack-overflow report use this record instead).
struct ThreadRecord {
    std::uint64_t id = 0;
    std::string name;
};

// Makes `record` the calling thread's record.
void set_current_thread(ThreadRecord record);

// The calling thread's name, or "<unnamed>" for a thread the runtime did not
// start and that was never given a record.
std::string_view current_thread_name();

// The calling thread's identity; 0 for a thread without a record.
std::uint64_t current_thread_id();

}  // namespace velmo::platform
