/*
 * Placeholder substitution in one left-to-right pass that copies each gap and then the value.
 */
#include "shell/script/replace_all.h"

namespace velmo::shell {

std::string replace_all(std::string_view text, std::string_view placeholder,
                        std::string_view value) {
    if (placeholder.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t copied_up_to = 0;
    for (std::size_t found = text.find(placeholder); found != std::string_view::npos;
         found = text.find(placeholder, copied_up_to)) {
        result.append(text.substr(copied_up_to, found - copied_up_to));
        result.append(value);
        copied_up_to = found + placeholder.size();
    }
    result.append(text.substr(copied_up_to));
    return result;
}

}  // namespace velmo::shell
