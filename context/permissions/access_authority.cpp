#include "context/permissions/access_authority.h"

namespace velmo::context {

AccessAuthority make_access_authority() { return AccessAuthority{}; }

}  // namespace velmo::context
