/*
 * Replaces the global operator new and both the unsized and sized operator delete, so that every
 * non-null address freed while recording is on is appended to a fixed global array. FreedBuffers
 * resets the count and turns recording on when it is built. stop() turns recording off and copies
 * out at most kCapacity recorded addresses.
 */
#include "freed_buffers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kCapacity = 1 << 16;
// Fixed storage: recording must not allocate from inside operator delete.
std::array<const void*, kCapacity> g_freed{};
std::atomic<std::size_t> g_count{0};
std::atomic<bool> g_recording{false};

void record(const void* buffer) {
    if (buffer == nullptr || !g_recording.load(std::memory_order_relaxed)) return;
    const std::size_t slot = g_count.fetch_add(1, std::memory_order_relaxed);
    // fetch_add keeps counting frees beyond kCapacity; those are dropped here, and stop() clamps
    // the count to the array size.
    if (slot < kCapacity) g_freed[slot] = buffer;
}

}  // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, so a zero-size request asks for one byte.
    if (void* buffer = std::malloc(size == 0 ? 1 : size)) return buffer;
    throw std::bad_alloc();
}
void operator delete(void* buffer) noexcept {
    record(buffer);
    std::free(buffer);
}
void operator delete(void* buffer, std::size_t) noexcept {
    record(buffer);
    std::free(buffer);
}

namespace velmo::tests {

FreedBuffers::FreedBuffers() {
    g_count.store(0);
    g_recording.store(true);
}

FreedBuffers::~FreedBuffers() { g_recording.store(false); }

std::vector<const void*> FreedBuffers::stop() {
    g_recording.store(false);
    const std::size_t count = std::min(g_count.load(), kCapacity);
    return std::vector<const void*>(g_freed.begin(), g_freed.begin() + static_cast<long>(count));
}

std::size_t FreedBuffers::count(const std::vector<const void*>& freed, const void* buffer) {
    return static_cast<std::size_t>(std::count(freed.begin(), freed.end(), buffer));
}

long FreedBuffers::position(const std::vector<const void*>& freed, const void* buffer) {
    const auto found = std::find(freed.begin(), freed.end(), buffer);
    return found == freed.end() ? -1 : static_cast<long>(found - freed.begin());
}

}  // namespace velmo::tests
