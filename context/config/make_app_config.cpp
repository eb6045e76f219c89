#include "context/config/make_app_config.h"

namespace velmo::context {

AppConfig make_app_config(std::string_view /*frontend_address*/) { return AppConfig{}; }

}  // namespace velmo::context
