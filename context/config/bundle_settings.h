/*
 * Declares the packaging part of the application configuration as plain value types. The bundle
 * record gathers text slots, icon paths, per-platform packaging groups and a small number group,
 * and it and its members compare member by member through defaulted equality. Choices appear as
 * variants whose DatalessCase alternative stands for a case that carries no data, picked by its
 * position.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/config/packaging_groups.h"
#include "context/config/windows_bundle_settings.h"

namespace velmo::context {

// One of a choice's cases that carry no data, by its number (0 is the first).
struct DatalessCase {
    std::uint8_t number = 0;
    bool operator==(const DatalessCase&) const = default;
};

// Two numbers and a flag kept together; make_app_config sets number to 24 and leaves the optional
// number empty.
struct NumberGroup {
    std::optional<std::uint32_t> optionalNumber;
    std::uint32_t number = 0;
    bool flag = false;
    bool operator==(const NumberGroup&) const = default;
};

// Packaging values; carried for packaging only.
struct BundleSettings {
    std::variant<DatalessCase, std::string> choice;
    std::array<std::optional<std::string>, 2> leadingTexts;
    std::vector<std::string> icons;
    std::variant<DatalessCase, std::vector<std::string>> packagingTarget;
    std::array<std::optional<std::string>, 4> descriptiveTexts;
    std::optional<std::vector<nlohmann::json>> records;
    std::array<std::optional<std::string>, 2> furtherTexts;
    std::optional<std::vector<std::string>> textList;
    WindowsBundleSettings windowsSettings;
    LinuxBundleSettings linuxSettings;
    MacBundleSettings macSettings;
    MobileBundleSettings mobileSettings;
    std::optional<std::string> trailingText;
    NumberGroup numberGroup;
    std::array<bool, 3> flags{};
    bool operator==(const BundleSettings&) const = default;
};

}  // namespace velmo::context
