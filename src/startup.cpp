#include "src/startup.h"

#include "context/assets/asset_table.h"
#include "context/build_application_context.h"

namespace velmo::startup {

int run_program() {
    auto context = context::build_application_context(context::make_empty_asset_table());
    (void)context;
    return 0;
}

}  // namespace velmo::startup
