#include "context/assets/asset_key.h"

namespace velmo::context {
namespace {

constexpr bool is_separator(char c) { return c == '/' || c == '\\'; }

constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of the text up to the next separator (or the end).
std::size_t part_length(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && !is_separator(text[length])) ++length;
    return length;
}

// Length of a leading drive or share prefix, 0 when there is none.
std::size_t prefix_length(std::string_view path) {
    if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') return 2;
    if (path.size() < 2 || !is_separator(path[0]) || !is_separator(path[1])) return 0;
    const std::size_t server = part_length(path.substr(2));
    if (server == 0 || 2 + server >= path.size()) return 0;
    const std::size_t share_start = 2 + server + 1;
    const std::size_t share = part_length(path.substr(share_start));
    return share == 0 ? 0 : share_start + share;
}

}  // namespace

std::string asset_key(std::string_view path) {
    std::string key;
    key.reserve(path.size() + 2);
    const std::size_t prefix = prefix_length(path);
    key.append(path.substr(0, prefix));
    key += '/';  // the path's root, or the one it gets
    std::string_view rest = path.substr(prefix);
    while (!rest.empty()) {
        const std::size_t length = part_length(rest);
        const std::string_view part = rest.substr(0, length);
        rest.remove_prefix(length < rest.size() ? length + 1 : length);
        if (part.empty()) continue;
        key.append(part);
        key += '/';
    }
    if (key != "/") key.pop_back();
    return key;
}

}  // namespace velmo::context
