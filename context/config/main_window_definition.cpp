/*
 * Builds the single window record from WindowDefinition's member defaults, overriding only label,
 * title, start path, size, minimum size and centring.
 */
#include "context/config/main_window_definition.h"

#include <utility>

namespace velmo::context {

WindowDefinition make_main_window_definition() {
    std::string label = "main";
    std::string title = "Velmo";
    std::filesystem::path start_path = "index.html";

    WindowDefinition definition;  // every other field at its default
    definition.label = std::move(label);
    definition.title = std::move(title);
    // AppPath makes the window load index.html relative to the frontend location rather than from
    // a full address.
    definition.url = AppPath{std::move(start_path)};
    definition.width = 1280.0;
    definition.height = 840.0;
    definition.minWidth = 380.0;
    definition.minHeight = 500.0;
    definition.center = true;
    return definition;
}

}  // namespace velmo::context
