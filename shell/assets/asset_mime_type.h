#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmo::shell {

// The MIME type of a file held in the program, from its key's name and, when
// the name says nothing, its first bytes (GIO's content-type guess over the
// shared MIME database); "application/octet-stream" when neither tells.
std::string asset_mime_type(std::string_view key, std::span<const std::uint8_t> bytes);

}  // namespace velmo::shell
