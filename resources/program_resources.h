#pragma once

#include <cstdint>

#include "platform/icon/module_resources.h"

namespace velmo::resources {

// The identifier of the program's icon group (the same number as the
// system's standard application icon) and the resources' language (en-US).
inline constexpr std::uint16_t kIconGroupId = 32512;
inline constexpr std::uint16_t kResourceLanguage = 1033;

// The program's own resources: icon group 32512 with its six PNG images
// (icons 1 to 6), the version block and the manifest.
const platform::ModuleResources& program_resources();

}  // namespace velmo::resources
