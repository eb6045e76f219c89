#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

namespace velmo::context {

// Orders texts byte by byte, each byte taken as unsigned, a prefix before any
// longer text. Transparent, so that lookups by std::string_view need no copy.
struct BytewiseLess {
    using is_transparent = void;

    bool operator()(std::string_view left, std::string_view right) const noexcept {
        const std::size_t common = std::min(left.size(), right.size());
        // memcmp compares as unsigned char, whatever the signedness of char.
        const int order = common == 0 ? 0 : std::memcmp(left.data(), right.data(), common);
        return order != 0 ? order < 0 : left.size() < right.size();
    }
};

}  // namespace velmo::context
