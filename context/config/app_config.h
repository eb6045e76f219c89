#pragma once

namespace velmo::context {

// The application's configuration. Filled in by the configuration work.
struct AppConfig {};

}  // namespace velmo::context
