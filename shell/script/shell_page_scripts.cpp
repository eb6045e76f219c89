/*
 * Produces the page-pattern JSON and the script that carries it. The isolation pattern is refused
 * with a runtime ShellError, and every other pattern yields brownfield.
 */
#include "shell/script/shell_page_scripts.h"

#include <nlohmann/json.hpp>

#include "embedded/shell_page_scripts_js.h"
#include "shell/script/replace_all.h"

namespace velmo::shell {

std::variant<std::string, ShellError> page_pattern_json(const context::PagePattern& pattern) {
    if (std::holds_alternative<context::IsolationPattern>(pattern)) {
        return ShellError::runtime("the isolation pattern is not supported; only brownfield is");
    }
    return nlohmann::json{{"pattern", "brownfield"}}.dump();
}

std::variant<std::string, ShellError> render_pattern_script(const context::PagePattern& pattern) {
    auto json = page_pattern_json(pattern);
    // A refused pattern's error is passed on unchanged, so no pattern script is rendered for it.
    if (auto* failure = std::get_if<ShellError>(&json)) return std::move(*failure);
    // The JSON text goes into the embedded template raw.
    return replace_all(js::k_pattern_js, "__RAW_pattern_object__", std::get<std::string>(json));
}

std::string_view freeze_prototype_script() { return js::k_freeze_prototype_js; }

}  // namespace velmo::shell
