#pragma once

#include "context/application_context.h"
#include "context/build_application_context.h"

namespace velmo::tests {

// The program's context, built without reading the icon resource.
inline context::ApplicationContext program_context() {
    context::ContextBuildInputs inputs;
    inputs.load_icon = [] { return std::optional<context::AppIcon>{}; };
    return context::build_application_context(context::make_empty_asset_table(), inputs);
}

}  // namespace velmo::tests
