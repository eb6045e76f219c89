/*
 * Turns any text into script source that evaluates back to it: json_string_literal escapes it as a
 * JSON string, and script_form puts that literal inside a single-quoted JSON.parse call.
 */
#include "shell/script/script_form.h"

namespace velmo::shell {
namespace {

constexpr std::string_view kParseOpen = "JSON.parse('";
constexpr std::string_view kParseClose = "')";

void append_escaped_byte(std::string& out, char byte) {
    switch (byte) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\f': out += "\\f"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20) {
        constexpr std::string_view kHex = "0123456789abcdef";
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 0x0f];
        return;
    }
    out += byte;
}

}  // namespace

std::string json_string_literal(std::string_view text) {
    std::string json;
    json.reserve(text.size() + 2);
    json += '"';
    for (const char byte : text) append_escaped_byte(json, byte);
    json += '"';
    return json;
}

std::string script_form(std::string_view text) {
    const std::string json = json_string_literal(text);
    std::string script;
    script.reserve(json.size() + kParseOpen.size() + kParseClose.size());
    script += kParseOpen;
    for (const char byte : json) {
        // Backslashes and apostrophes are escaped again so that the single-quoted script string
        // yields the JSON text intact: the text a"b becomes the JSON "a\"b" and the script
        // JSON.parse('"a\\"b"').
        if (byte == '\\' || byte == '\'') script += '\\';
        script += byte;
    }
    script += kParseClose;
    return script;
}

}  // namespace velmo::shell
