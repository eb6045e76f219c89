// The window-record JSON reader. A record that is read must be valid JSON
// without a NUL byte, and its value, written out again by the JSON library, must read into the
// same window definition: what the reader takes from a record depends on the
// value alone, not on how the text spells it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_require.h"
#include "shell/window/window_record_reader.h"

namespace {

using velmo::context::WindowDefinition;
using velmo::fuzz::require;
using velmo::shell::read_window_record;
using velmo::shell::WindowRecordError;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmo::fuzz::as_text(data, size);
    const auto result = read_window_record(text);

    if (const auto* error = std::get_if<WindowRecordError>(&result)) {
        require(error->description.starts_with("window record: "), "errors name the window record",
                error->description);
        return 0;
    }
    const WindowDefinition& definition = std::get<WindowDefinition>(result);
    // The JSON library stops at a NUL byte; a record read with one would have
    // had its tail ignored.
    require(text.find('\0') == std::string_view::npos, "a record that is read holds no NUL byte");
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    require(!value.is_discarded() && value.is_object(), "a record that is read is a JSON object");

    const std::string rewritten = value.dump();
    const auto reread = read_window_record(rewritten);
    const auto* again = std::get_if<WindowDefinition>(&reread);
    require(again != nullptr, "a record written out again is read again", rewritten);
    require(*again == definition, "a record written out again reads into the same definition", rewritten);
    return 0;
}
