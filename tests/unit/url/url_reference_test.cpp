// Compares the address parser with the reference table that Node's URL parser
// produced (scripts/url_reference.js).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/url/url.h"

namespace velmo::platform {
namespace {

// Inputs where the parser still departs from the URL Standard.
const std::set<std::string> kKnownParseDifferences = {
    // The table's Node predates the Standard's rule that a host written all in
    // ASCII is only lowercased, its "xn--" labels kept even when they do not
    // decode; the parser follows the rule (and the web-platform-tests data).
    "https://xn--a.com/",
};

nlohmann::json load_reference() {
    const std::filesystem::path file = std::filesystem::path(VELMO_SOURCE_DIR) / "tests/unit/url/url_reference.json";
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error("cannot open " + file.string());
    return nlohmann::json::parse(stream);
}

const nlohmann::json& reference() {
    static const nlohmann::json table = load_reference();
    return table;
}

std::string port_text(const Url& url) { return url.port() ? std::to_string(*url.port()) : std::string(); }

nlohmann::json optional_json(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// What the parser gives for one result, in the reference table's form.
nlohmann::json describe(const UrlParseResult& result) {
    const Url* url = std::get_if<Url>(&result);
    if (!url) return {{"ok", false}};
    return {{"ok", true},           {"href", url->text()}, {"scheme", url->scheme()},
            {"host", url->host()},  {"port", port_text(*url)}, {"path", url->path()},
            {"query", optional_json(url->query())}, {"fragment", optional_json(url->fragment())}};
}

nlohmann::json expected_of(const nlohmann::json& entry) {
    nlohmann::json expected = entry;
    for (const char* key : {"input", "base", "reference"}) expected.erase(key);
    return expected;
}

TEST(UrlReference, ParseMatchesTheStandard) {
    for (const nlohmann::json& entry : reference().at("parse")) {
        const std::string input = entry.at("input");
        const nlohmann::json actual = describe(Url::parse(input));
        if (kKnownParseDifferences.contains(input)) {
            EXPECT_NE(actual, expected_of(entry)) << input << " now matches; drop it from the known differences";
        } else {
            EXPECT_EQ(actual, expected_of(entry)) << "input: " << input;
        }
    }
}

TEST(UrlReference, ResolveMatchesTheStandard) {
    for (const nlohmann::json& entry : reference().at("resolve")) {
        const std::string base_text = entry.at("base");
        const std::string reference_text = entry.at("reference");
        const UrlParseResult base = Url::parse(base_text);
        ASSERT_TRUE(std::holds_alternative<Url>(base)) << base_text;
        EXPECT_EQ(describe(std::get<Url>(base).resolve(reference_text)), expected_of(entry))
            << "base: " << base_text << " reference: " << reference_text;
    }
}

TEST(UrlReference, OriginsMatchTheStandard) {
    for (const nlohmann::json& entry : reference().at("origin")) {
        const UrlParseResult a = Url::parse(entry.at("a").get<std::string>());
        const UrlParseResult b = Url::parse(entry.at("b").get<std::string>());
        ASSERT_TRUE(std::holds_alternative<Url>(a) && std::holds_alternative<Url>(b)) << entry.dump();
        EXPECT_EQ(std::get<Url>(a).same_origin(std::get<Url>(b)), entry.at("same").get<bool>()) << entry.dump();
    }
}

}  // namespace
}  // namespace velmo::platform
