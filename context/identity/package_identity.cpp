#include "context/identity/package_identity.h"

namespace velmo::context {

PackageIdentity make_package_identity(std::string_view /*version_text*/,
                                      std::string_view /*frontend_address*/) {
    return PackageIdentity{};
}

}  // namespace velmo::context
