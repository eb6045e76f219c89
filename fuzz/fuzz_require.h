#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmo::fuzz {

// Stops the run when a property of the parser does not hold; libFuzzer then
// keeps the input that broke it as a crash file.
inline void require(bool holds, std::string_view property, std::string_view detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(property.size()), property.data());
    if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline std::string_view as_text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace velmo::fuzz
