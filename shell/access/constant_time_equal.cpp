/*
 * Sizes are compared first, then the XOR of every byte pair is ORed together, so the loop always
 * runs over the whole length.
 */
#include "shell/access/constant_time_equal.h"

#include <cstddef>

namespace velmo::shell {

bool constant_time_equal(std::string_view left, std::string_view right) noexcept {
    if (left.size() != right.size()) {
        return false;
    }
    unsigned difference = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        difference |= static_cast<unsigned char>(left[i]) ^ static_cast<unsigned char>(right[i]);
    }
    return difference == 0;
}

}  // namespace velmo::shell
