#pragma once

#include "platform/platform_traits.h"
#include "shell/app/builder.h"

namespace velmo::startup {

// Step 1 of main: the shell's builder with its defaults, carrying a fresh
// invoke key and the page bridge script rendered with it.
shell::ShellBuilder make_default_builder(const platform::PlatformTraits& traits);

}  // namespace velmo::startup
