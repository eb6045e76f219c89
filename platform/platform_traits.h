#pragma once

#include <string_view>

namespace velmo::platform {

// Values that differ by operating system and that the shell hands to pages or
// uses to build paths. The renderers take a record of these so that tests can
// render with the Windows values while the program uses its host's.
struct PlatformTraits {
    std::string_view os_name;              // the name that page scripts see
    std::string_view path_separator;       // between the parts of a path
    std::string_view path_list_delimiter;  // between the paths of a path list
    // Put between the executable's folder and the configured fixed-runtime path.
    std::string_view fixed_runtime_join_separator;
};

constexpr PlatformTraits windows_traits() {
    return PlatformTraits{
        .os_name = "windows",
        .path_separator = "\\",
        .path_list_delimiter = ";",
        .fixed_runtime_join_separator = "\\",
    };
}

constexpr PlatformTraits linux_traits() {
    return PlatformTraits{
        .os_name = "linux",
        .path_separator = "/",
        .path_list_delimiter = ":",
        .fixed_runtime_join_separator = "/",
    };
}

// The traits of the platform the program was built for.
PlatformTraits host_traits();

}  // namespace velmo::platform
