/*
 * Builds the package identity from fixed product constants, a version string that must parse as a
 * semantic version, and the frontend address. The address is appended to the description.
 */
#include "context/identity/package_identity.h"

#include <utility>
#include <variant>

#include "platform/panic.h"

namespace velmo::context {

namespace {

constexpr std::string_view kProductName = "Velmo";
constexpr std::string_view kDescriptionPhrase = " for Windows and macOS: a small window around ";
constexpr std::string_view kAuthors = "";
constexpr std::string_view kPackageName = "velmo-desktop";

}  // namespace

PackageIdentity make_package_identity(std::string_view version_text, std::string_view frontend_address) {
    std::string name(kProductName);
    const std::string text_to_parse(version_text);
    VersionParseResult parsed = parse_semantic_version(text_to_parse);
    // A version that does not parse stops the program with the parser's description instead of
    // returning an error.
    if (const auto* error = std::get_if<VersionParseError>(&parsed)) {
        platform::panic("called `Result::unwrap()` on an `Err` value: " + error->description,
                        platform::kContextBuilderLocation);
    }
    std::string description;
    // Reserving the exact final length means the three appends of product name, phrase and address
    // do not reallocate.
    description.reserve(kProductName.size() + kDescriptionPhrase.size() + frontend_address.size());
    description.append(kProductName).append(kDescriptionPhrase).append(frontend_address);
    return PackageIdentity{
        .name = std::move(name),
        .version = std::get<SemanticVersion>(std::move(parsed)),
        .authors = kAuthors,
        .description = std::move(description),
        .package_name = kPackageName,
    };
}

}  // namespace velmo::context
