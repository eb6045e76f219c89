/*
 * Keeps a content policy as an ordered list of directives, each with its sources, and renders it
 * as header text. add_content_hashes fills such a policy from the provider's per-page hashes.
 */
#include "shell/assets/content_policy.h"

#include <algorithm>

namespace velmo::shell {

void ContentPolicy::add_source(std::string_view name, std::string_view source) {
    // Making sure the directive exists first means the search below always finds it, so the
    // iterator is never end().
    add_directive(name);
    const auto directive = std::find_if(directives_.begin(), directives_.end(),
                                        [&](const Directive& d) { return d.name == name; });
    directive->sources.emplace_back(source);
}

void ContentPolicy::add_directive(std::string_view name) {
    const auto directive = std::find_if(directives_.begin(), directives_.end(),
                                        [&](const Directive& d) { return d.name == name; });
    // Names compare exactly, so "Script-Src" and "script-src" become two directives. A duplicate
    // source is appended again, not merged.
    if (directive == directives_.end()) directives_.push_back(Directive{std::string(name), {}});
}

std::string ContentPolicy::text() const {
    std::string out;
    for (const Directive& directive : directives_) {
        // Separators go only between directives. For example, script-src with 'self' followed by
        // style-src with no sources renders as "script-src 'self'; style-src".
        if (!out.empty()) out += "; ";
        out += directive.name;
        for (const std::string& source : directive.sources) {
            out += ' ';
            out += source;
        }
    }
    return out;
}

void add_content_hashes(ContentPolicy& policy, const context::AssetProvider& provider,
                        std::string_view page_key) {
    for (const context::ContentHash hash : provider.content_policy_hashes(page_key)) {
        policy.add_source(hash.kind == context::ContentHashKind::Script ? "script-src" : "style-src",
                          hash.text);
    }
}

}  // namespace velmo::shell
