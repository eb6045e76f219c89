/*
 * Builds an access authority holding the built-in module catalogue, with empty grant tables and
 * caches.
 */
#include "context/permissions/access_authority.h"

#include "context/permissions/permission_catalogue.h"

namespace velmo::context {

AccessAuthority make_access_authority() {
    AccessAuthority authority;
    authority.catalogue = make_permission_catalogue();
    return authority;
}

}  // namespace velmo::context
