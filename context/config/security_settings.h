#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace velmo::context {

// A content security policy: one policy text, or directive name to its sources.
using ContentPolicy = std::variant<std::string, std::unordered_map<std::string, std::vector<std::string>>>;

// Keeps the shell from adding to the content policy: for every directive
// (true) or for the directives listed.
using AssetPolicySwitch = std::variant<bool, std::vector<std::string>>;

struct AssetScopeLists {
    std::vector<std::filesystem::path> allow;
    std::vector<std::filesystem::path> deny;
    std::optional<bool> requireLiteralLeadingDot;
    bool operator==(const AssetScopeLists&) const = default;
};
// The paths that the asset scheme may serve: a plain list, or allow and deny lists.
using AssetScope = std::variant<std::vector<std::filesystem::path>, AssetScopeLists>;

struct AssetProtocolSettings {
    AssetScope scope;
    bool enabled = false;
    bool operator==(const AssetProtocolSettings&) const = default;
};

// The page isolation pattern.
struct BrownfieldPattern {
    bool operator==(const BrownfieldPattern&) const = default;
};
struct IsolationPattern {
    std::filesystem::path folder;
    bool operator==(const IsolationPattern&) const = default;
};
using PagePattern = std::variant<BrownfieldPattern, IsolationPattern>;

// A capability granted to pages: which windows it applies to and which
// permissions it grants.
struct Capability {
    std::string identifier;
    std::vector<std::string> windows;
    std::vector<std::string> permissions;
    bool operator==(const Capability&) const = default;
};

// Headers that the shell adds to the responses for pages it serves itself.
struct ResponseHeaders {
    std::optional<std::string> accessControlAllowCredentials;
    std::optional<std::string> accessControlAllowHeaders;
    std::optional<std::string> accessControlAllowMethods;
    std::optional<std::string> accessControlExposeHeaders;
    std::optional<std::string> accessControlMaxAge;
    std::optional<std::string> crossOriginEmbedderPolicy;
    std::optional<std::string> crossOriginOpenerPolicy;
    std::optional<std::string> crossOriginResourcePolicy;
    std::optional<std::string> permissionsPolicy;
    std::optional<std::string> serviceWorkerAllowed;
    std::optional<std::string> timingAllowOrigin;
    std::optional<std::string> xContentTypeOptions;
    std::optional<std::string> shellCustomHeader;
    bool operator==(const ResponseHeaders&) const = default;
};

struct SecuritySettings {
    std::optional<ContentPolicy> contentPolicy;
    std::optional<ContentPolicy> devContentPolicy;
    AssetPolicySwitch assetPolicySwitch;
    AssetProtocolSettings assetProtocol;
    PagePattern pattern;
    std::vector<Capability> capabilities;
    std::optional<ResponseHeaders> responseHeaders;
    bool freezePrototype = false;
    bool operator==(const SecuritySettings&) const = default;
};

}  // namespace velmo::context
