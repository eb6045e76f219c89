#pragma once

#include <optional>
#include <string_view>

#include "context/application_context.h"
#include "context/build_application_context.h"

namespace velmo::tests {

// The program's context, built without reading the icon resource.
inline context::ApplicationContext program_context() {
    context::ContextBuildInputs inputs;
    inputs.load_icon = [] { return std::optional<context::AppIcon>{}; };
    return context::build_application_context(context::make_empty_asset_table(), inputs);
}

// The same with another frontend address, for tests whose cases name pages
// and must not depend on the address the build was configured with.
inline context::ApplicationContext program_context_with_frontend(std::string_view frontend_address) {
    context::ContextBuildInputs inputs;
    inputs.frontend_address = frontend_address;
    inputs.load_icon = [] { return std::optional<context::AppIcon>{}; };
    return context::build_application_context(context::make_empty_asset_table(), inputs);
}

}  // namespace velmo::tests
