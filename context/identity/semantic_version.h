#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace velmo::context {

// A version in the Semantic Versioning 2.0.0 form.
struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;     // dot-separated identifiers after "-", may be empty
    std::string build_metadata;  // dot-separated identifiers after "+", may be empty

    // "major.minor.patch", then "-pre_release" and "+build_metadata" when present.
    std::string to_string() const;

    bool operator==(const SemanticVersion&) const = default;
};

struct VersionParseError {
    std::string description;
    bool operator==(const VersionParseError&) const = default;
};

using VersionParseResult = std::variant<SemanticVersion, VersionParseError>;

// Parses the whole of `text` as a Semantic Versioning 2.0.0 version.
VersionParseResult parse_semantic_version(std::string_view text);

}  // namespace velmo::context
