#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/assets/asset_provider.h"

namespace velmo::shell {

// A page's content security policy: directives in the order first added,
// each with its sources in the order added.
class ContentPolicy {
public:
    struct Directive {
        std::string name;
        std::vector<std::string> sources;
        friend bool operator==(const Directive&, const Directive&) = default;
    };

    // Appends `source` to the directive `name`, adding the directive at the
    // end when it is new.
    void add_source(std::string_view name, std::string_view source);

    // Adds the directive `name` with no sources at the end when it is new.
    void add_directive(std::string_view name);

    const std::vector<Directive>& directives() const { return directives_; }

    // The header value: "name source source; name source".
    std::string text() const;

private:
    std::vector<Directive> directives_;
};

// Adds the provider's hashes for the page found under `page_key`, in the
// order received: Script hashes under "script-src", Style hashes under
// "style-src".
void add_content_hashes(ContentPolicy& policy, const context::AssetProvider& provider,
                        std::string_view page_key);

}  // namespace velmo::shell
