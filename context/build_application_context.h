#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "context/application_context.h"

namespace velmo::context {

// Builds the application context from the program's fixed data. Fails only by
// panicking (an address or version text that does not parse); never returns a
// partial record.
ApplicationContext build_application_context(AssetTable asset_table);

// Test hook: the inputs that a test may replace. The program always uses the
// defaults.
struct ContextBuildInputs {
    std::string_view frontend_address = VELMO_FRONTEND_URL;
    std::string_view version_text = "0.5.0";
    std::function<std::optional<AppIcon>()> load_icon;  // empty: the real icon step
};

ApplicationContext build_application_context(AssetTable asset_table,
                                             const ContextBuildInputs& inputs);

}  // namespace velmo::context
