#pragma once

#include <array>
#include <string_view>

namespace velmo::shell {

// Origins of the pages that the shell serves itself (its own scheme, and the
// http form for web views that cannot register a scheme). A page from one of
// them counts as the application's own.
inline constexpr std::array<std::string_view, 2> kOwnPageOrigins = {
    "usher://localhost",
    "http://usher.localhost",
};

}  // namespace velmo::shell
