#pragma once

#include <cstdint>
#include <string_view>

namespace velmo::context {

enum class ContentHashKind : std::uint8_t { Script = 0, Style = 1 };

// One hash of a page's content policy; `text` is written into the policy as
// it stands. Refers to the program's fixed data.
struct ContentHash {
    ContentHashKind kind = ContentHashKind::Script;
    std::string_view text;
    friend bool operator==(const ContentHash&, const ContentHash&) = default;
};

}  // namespace velmo::context
