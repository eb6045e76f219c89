/*
 * Parses the configured content policy, from either text or a map, into a ContentPolicy. It then
 * merges the provider's hashes for one page into it, directive by directive, as far as the
 * asset-policy switch allows.
 */
#include "shell/assets/page_content_policy.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace velmo::shell {
namespace {

void add_directive_text(ContentPolicy& policy, const std::string& directive) {
    // Splits on any white space: the first word is the name and the rest are its sources. An empty
    // or blank segment, such as the one after a trailing ";", adds nothing.
    std::istringstream words(directive);
    std::string name;
    if (!(words >> name)) return;
    std::string source;
    bool any = false;
    while (words >> source) {
        policy.add_source(name, source);
        any = true;
    }
    // A directive without sources (e.g. "upgrade-insecure-requests") is kept.
    if (!any) policy.add_directive(name);
}

bool may_add_to(const context::AssetPolicySwitch& policy_switch, std::string_view directive) {
    // A switch of true blocks every directive and false blocks none; a list blocks only the names
    // it contains.
    if (const bool* all = std::get_if<bool>(&policy_switch)) return !*all;
    const auto& kept = std::get<std::vector<std::string>>(policy_switch);
    return std::find(kept.begin(), kept.end(), directive) == kept.end();
}

}  // namespace

ContentPolicy configured_content_policy(const context::ContentPolicy& configured) {
    ContentPolicy policy;
    if (const auto* text = std::get_if<std::string>(&configured)) {
        // Example: "default-src 'self'; img-src data:" gives default-src with 'self' and img-src
        // with data:. A repeated name adds its sources to the first occurrence.
        std::istringstream directives(*text);
        std::string directive;
        while (std::getline(directives, directive, ';')) add_directive_text(policy, directive);
        return policy;
    }
    const auto& map = std::get<std::unordered_map<std::string, std::vector<std::string>>>(configured);
    std::vector<std::string> names;
    for (const auto& entry : map) names.push_back(entry.first);
    // The map has no stable order, so names are sorted to keep the header text the same between
    // runs.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        policy.add_directive(name);
        for (const std::string& source : map.at(name)) policy.add_source(name, source);
    }
    return policy;
}

std::optional<std::string> page_content_policy(const context::SecuritySettings& security,
                                               const context::AssetProvider& provider, std::string_view page_key) {
    if (!security.contentPolicy) return std::nullopt;
    ContentPolicy policy = configured_content_policy(*security.contentPolicy);
    ContentPolicy hashes;
    add_content_hashes(hashes, provider, page_key);
    for (const ContentPolicy::Directive& directive : hashes.directives()) {
        // Hashes are first collected in their own policy so they can be filtered by directive
        // name. Allowed ones are appended after the configured sources, and a directive the
        // configuration lacks is added at the end.
        if (!may_add_to(security.assetPolicySwitch, directive.name)) continue;
        for (const std::string& source : directive.sources) policy.add_source(directive.name, source);
    }
    return policy.text();
}

}  // namespace velmo::shell
