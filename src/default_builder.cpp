/*
 * Makes a fresh invoke key, renders it into the page bridge script, and hands both to the shell's
 * builder; the key must exist before rendering.
 */
#include "src/default_builder.h"

#include <utility>

#include "src/invoke_key.h"
#include "src/page_bridge_script.h"

namespace velmo::startup {

shell::ShellBuilder make_default_builder(const platform::PlatformTraits& traits) {
    std::string invoke_key = make_invoke_key();
    std::string script = render_page_bridge_script(invoke_key, traits);
    return shell::make_builder(std::move(invoke_key), std::move(script));
}

}  // namespace velmo::startup
