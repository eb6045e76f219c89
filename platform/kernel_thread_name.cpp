/*
 * Truncates thread names to the kernel's limit on a UTF-8 boundary and applies them.
 */
#include "platform/kernel_thread_name.h"

#include <pthread.h>

namespace velmo::platform {
namespace {
constexpr std::size_t kKernelNameLimit = 15;

bool is_continuation_byte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}
}  // namespace

std::string kernel_thread_name(std::string_view name) {
    if (name.size() <= kKernelNameLimit) return std::string(name);
    // name[cut] is the first byte dropped. Stepping back over continuation bytes drops a split
    // sequence whole, so a two-byte letter at bytes 14 and 15 leaves 14 bytes.
    std::size_t cut = kKernelNameLimit;
    while (cut > 0 && is_continuation_byte(name[cut])) --cut;
    return std::string(name.substr(0, cut));
}

void set_kernel_thread_name(std::string_view name) {
    const std::string truncated = kernel_thread_name(name);
    (void)pthread_setname_np(pthread_self(), truncated.c_str());
}

}  // namespace velmo::platform
