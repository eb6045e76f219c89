/*
 * Picks the icon-group entry to draw at a requested size in one pass, keeping two running
 * candidates besides the exact-match check.
 */
#include "platform/icon/choose_icon_entry.h"

namespace velmo::platform {
namespace {

std::uint64_t area(const IconGroupEntry& entry) {
    return std::uint64_t{entry_width(entry)} * entry_height(entry);
}

}  // namespace

std::optional<std::size_t> choose_icon_entry(std::span<const IconGroupEntry> entries,
                                             std::uint32_t width, std::uint32_t height) {
    std::optional<std::size_t> smallest_larger;
    std::optional<std::size_t> largest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconGroupEntry& entry = entries[i];
        if (entry_width(entry) == width && entry_height(entry) == height) {
            return i;
        }
        // Asked 32x32 with entries of 16, 48 and 256: 48 covers both sides with the least area;
        // asked 300x300, nothing covers, so the 256 entry wins as the largest.
        if (entry_width(entry) >= width && entry_height(entry) >= height &&
            (!smallest_larger || area(entry) < area(entries[*smallest_larger]))) {
            smallest_larger = i;
        }
        if (!largest || area(entry) > area(entries[*largest])) {
            largest = i;
        }
    }
    return smallest_larger ? smallest_larger : largest;
}

}  // namespace velmo::platform
