#include "shell/window/window_record_reader.h"

#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/fixed_names.h"
#include "shell/window/window_record_fields.h"

namespace velmo::shell {

namespace {

// Nesting deeper than this has no place in a window record.
constexpr int kMaxNesting = 16;

// Raised from inside the JSON parser to stop it at the first fault.
struct StructureFault {
    std::string description;
};

// Parses `text`, refusing a key repeated within one object (which a plain
// parse would quietly resolve to the last value) and deep nesting.
nlohmann::json parse_strictly(std::string_view text) {
    std::vector<std::set<std::string>> open_objects;
    const auto check = [&open_objects](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxNesting) {
            throw StructureFault{"nesting deeper than " + std::to_string(kMaxNesting) + " levels"};
        }
        if (event == Event::object_start) open_objects.emplace_back();
        if (event == Event::object_end) open_objects.pop_back();
        if (event == Event::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!open_objects.back().insert(key).second) {
                throw StructureFault{"key \"" + key + "\" given twice in one object"};
            }
        }
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), check);
}

WindowRecordError error(std::string description) { return WindowRecordError{"window record: " + std::move(description)}; }

}  // namespace

WindowRecordResult read_window_record(std::string_view json_text) {
    if (json_text.size() > kMaxWindowRecordBytes) {
        return error(std::to_string(json_text.size()) + " bytes exceed the limit of " +
                     std::to_string(kMaxWindowRecordBytes));
    }
    // The JSON parser takes a NUL byte for the end of its input and would
    // quietly ignore whatever follows it. JSON allows none anywhere (inside a
    // string only as the escape \u0000), so any NUL byte is refused here.
    if (const std::size_t nul = json_text.find('\0'); nul != std::string_view::npos) {
        return error("invalid JSON: NUL byte at offset " + std::to_string(nul));
    }
    nlohmann::json record;
    try {
        record = parse_strictly(json_text);
    } catch (const StructureFault& fault) {
        return error(fault.description);
    } catch (const nlohmann::json::exception& fault) {
        return error(std::string("invalid JSON: ") + fault.what());
    }
    if (!record.is_object()) return error("expected an object, found " + window_record::json_type_name(record));

    context::WindowDefinition definition;
    definition.title = std::string(kDefaultWindowTitle);
    std::map<const window_record::Field*, std::string> spelling_used;
    for (const auto& [key, value] : record.items()) {
        const window_record::Field* field = window_record::field_for_spelling(key);
        if (!field) return error("unknown key \"" + key + "\"");
        const auto [previous, first_time] = spelling_used.emplace(field, key);
        if (!first_time) {
            return error("field \"" + std::string(field->key) + "\" given twice, as \"" + previous->second +
                         "\" and \"" + key + "\"");
        }
        if (auto fault = field->set(value, definition)) {
            const std::string spelled = key == field->key ? "" : " (as \"" + key + "\")";
            return error("field \"" + std::string(field->key) + "\"" + spelled + ": " + fault->reason);
        }
    }
    return definition;
}

}  // namespace velmo::shell
