#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmo::platform {

// Makes `folder` a folder that only its owner can enter: created with mode
// 0700 when missing (its missing parents with the usual mode, the umask's),
// or, when it is there, with every group and other permission taken away.
// Only `folder` itself is ever changed, never a parent or anything inside
// it. A symbolic link is followed. Gives the reason when that cannot be
// done: "<folder>: <the system's text> (os error N)".
std::optional<std::string> make_private_folder(const std::filesystem::path& folder);

}  // namespace velmo::platform
