#pragma once

#include <string>
#include <string_view>

#include "context/identity/semantic_version.h"

namespace velmo::context {

// The application named as a package.
struct PackageIdentity {
    std::string name;
    SemanticVersion version;
    std::string_view authors;
    std::string description;
    std::string_view package_name;
    bool operator==(const PackageIdentity&) const = default;
};

// Builds the identity; panics when `version_text` is not a semantic version.
PackageIdentity make_package_identity(std::string_view version_text,
                                      std::string_view frontend_address);

}  // namespace velmo::context
