#pragma once

#include <filesystem>
#include <optional>

namespace velmo::platform {

// Facts recorded before main by the platform's start-up initialiser.

// The running executable's path, with every link resolved; absent when the
// system could not tell it.
const std::optional<std::filesystem::path>& recorded_executable_path();

// Whether the calling thread is the process's primary thread (the one that
// ran the start-up initialisers and main).
bool is_primary_thread();

}  // namespace velmo::platform
