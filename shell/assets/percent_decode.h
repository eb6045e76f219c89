#pragma once

#include <string>
#include <string_view>

namespace velmo::shell {

// Decodes every "%" followed by two hexadecimal digits into that byte; any
// other "%" stays as it is (URL Standard percent-decoding).
std::string percent_decode(std::string_view text);

// `bytes` as UTF-8 with each maximal invalid subpart replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace velmo::shell
