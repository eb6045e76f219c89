/*
 * Names the three forms a frontend source can take, as one variant compared by value: a parsed
 * remote address, one local folder, or a list of files.
 */
#pragma once

#include <filesystem>
#include <variant>
#include <vector>

#include "platform/url/url.h"

namespace velmo::context {

// Where the pages come from.
struct RemoteAddress {
    platform::Url address;
    bool operator==(const RemoteAddress&) const = default;
};
struct LocalFolder {
    std::filesystem::path folder;
    bool operator==(const LocalFolder&) const = default;
};
struct FileList {
    std::vector<std::filesystem::path> files;
    bool operator==(const FileList&) const = default;
};
using FrontendLocation = std::variant<RemoteAddress, LocalFolder, FileList>;

}  // namespace velmo::context
