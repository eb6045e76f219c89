#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "context/assets/asset_provider.h"
#include "context/config/security_settings.h"
#include "shell/assets/content_policy.h"

namespace velmo::shell {

// A configured content policy as directives: a policy text is split at ";"
// into directives and at white space into name and sources; a map keeps its
// sources in order, its directives sorted by name.
ContentPolicy configured_content_policy(const context::ContentPolicy& configured);

// The content policy of a page that the shell serves, found under
// `page_key`: the configured policy with the provider's hashes for the page
// added, except under the directives that the asset-policy switch keeps the
// shell from adding to (all of them when the switch is true). Absent when no
// policy is configured.
std::optional<std::string> page_content_policy(const context::SecuritySettings& security,
                                               const context::AssetProvider& provider, std::string_view page_key);

}  // namespace velmo::shell
