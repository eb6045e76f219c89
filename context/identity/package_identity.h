#pragma once

#include <string_view>

namespace velmo::context {

// The package's name, parsed version and descriptive texts. Filled in by the
// package identity work.
struct PackageIdentity {};

// Builds the identity; panics when `version_text` is not a semantic version.
PackageIdentity make_package_identity(std::string_view version_text,
                                      std::string_view frontend_address);

}  // namespace velmo::context
