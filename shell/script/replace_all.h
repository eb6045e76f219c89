#pragma once

#include <string>
#include <string_view>

namespace velmo::shell {

// `text` with every occurrence of `placeholder` replaced by `value`, found left
// to right without overlap. The inserted `value` is never searched again, so a
// value that contains the placeholder stays as it is. An empty placeholder
// matches nothing.
std::string replace_all(std::string_view text, std::string_view placeholder,
                        std::string_view value);

}  // namespace velmo::shell
