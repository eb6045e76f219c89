#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/icon/module_resources.h"

namespace velmo::platform {

// Picks the group entry to draw at width x height, as the system does: the
// entry of exactly that size, else the smallest entry at least that large in
// both directions, else the largest entry. Ties go to the earlier entry.
// Nothing when the group is empty.
std::optional<std::size_t> choose_icon_entry(std::span<const IconGroupEntry> entries,
                                             std::uint32_t width, std::uint32_t height);

}  // namespace velmo::platform
