#pragma once

#include <cstddef>
#include <vector>

namespace velmo::tests {

// While an object of this type lives, every buffer given back through the
// global operator delete is recorded, in order. One at a time.
class FreedBuffers {
public:
    FreedBuffers();
    ~FreedBuffers();
    FreedBuffers(const FreedBuffers&) = delete;
    FreedBuffers& operator=(const FreedBuffers&) = delete;

    // Stops recording and returns the addresses freed so far.
    std::vector<const void*> stop();

    // How often `buffer` was freed, and the position of its first release
    // (or -1), in what stop() returned.
    static std::size_t count(const std::vector<const void*>& freed, const void* buffer);
    static long position(const std::vector<const void*>& freed, const void* buffer);
};

}  // namespace velmo::tests
