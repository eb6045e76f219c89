#pragma once

#include <string_view>

namespace velmo::shell {

// Compares two texts in a time that depends on their lengths only, not on
// where they differ, so that a page cannot guess a secret byte by byte.
bool constant_time_equal(std::string_view left, std::string_view right) noexcept;

}  // namespace velmo::shell
