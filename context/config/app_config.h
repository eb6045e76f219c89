/*
 * Declares the application's build-time configuration record, combining application, build and
 * bundle settings with JSON settings per plugin. Defaulted equality compares every field, nested
 * settings included, so two configurations are equal only when all of them match.
 */
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "context/config/application_settings.h"
#include "context/config/build_settings.h"
#include "context/config/bundle_settings.h"

namespace velmo::context {

// Settings per plugin name.
using PluginSettings = std::unordered_map<std::string, nlohmann::json>;

// The application's configuration, fixed at build time.
struct AppConfig {
    std::optional<std::string> schemaReference;
    std::optional<std::string> productName;
    std::optional<std::string> binaryName;
    std::optional<std::string> version;
    std::string identifier;
    ApplicationSettings application;
    BuildSettings build;
    BundleSettings bundle;
    PluginSettings plugins;
    bool operator==(const AppConfig&) const = default;
};

}  // namespace velmo::context
