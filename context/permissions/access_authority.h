#pragma once

namespace velmo::context {

// The permission catalogue and the (empty) permission table. Filled in by the
// permission model work.
struct AccessAuthority {};

// Builds the catalogue of the shell's built-in modules and the authority
// around it.
AccessAuthority make_access_authority();

}  // namespace velmo::context
