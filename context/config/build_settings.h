#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "context/config/frontend_location.h"
#include "platform/url/url.h"

namespace velmo::context {

struct RunnerCommandDetails {
    std::string command;
    std::optional<std::filesystem::path> workingFolder;
    std::optional<std::vector<std::string>> arguments;
    bool operator==(const RunnerCommandDetails&) const = default;
};
// The command that runs the build: one text, or a command with its details.
using RunnerCommand = std::variant<std::string, RunnerCommandDetails>;

struct HookCommandDetails {
    std::string command;
    std::optional<std::string> workingFolder;
    bool operator==(const HookCommandDetails&) const = default;
};
// A command run before a development run, a build or a packaging run.
using HookCommand = std::variant<std::string, HookCommandDetails>;

struct BuildSettings {
    std::optional<RunnerCommand> runnerCommand;
    std::optional<platform::Url> devAddress;
    std::optional<FrontendLocation> frontendLocation;
    std::optional<HookCommand> preDevHook;
    std::optional<HookCommand> preBuildHook;
    std::optional<HookCommand> preBundleHook;
    std::optional<std::vector<std::string>> featureNames;
    std::vector<std::filesystem::path> watchFolders;
    std::array<bool, 2> flags{};
    bool operator==(const BuildSettings&) const = default;
};

}  // namespace velmo::context
