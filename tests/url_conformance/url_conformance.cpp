// Runs the address parser over the web-platform-tests URL data
// (urltestdata.json, toascii.json, IdnaTestV2.json in the folder given as the
// one argument) and prints every case whose result differs from the expected
// one. Exits 1 when a case differs that is neither a "file:" address nor a
// host whose treatment depends on a newer Unicode version than the system's
// ICU has, 77 (CTest's skip) when the folder is absent, 2 on a usage or read
// error.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unicode/uversion.h>

#include "platform/url/url.h"

namespace {

using velmo::platform::Url;
using velmo::platform::UrlParseError;
using velmo::platform::UrlParseResult;
using Json = nlohmann::json;

constexpr int kSkipped = 77;

struct Tally {
    int cases = 0;
    int differing = 0;
    int differing_file = 0;
    int differing_unicode = 0;
};

enum class Excuse { none, file_address, unicode_version };

// The data follows UTS #46 for Unicode 17.0. These code points were assigned
// by Unicode 15.0 (ICU 72), but their treatment changed since: mapped or
// ignored now, disallowed or mapped otherwise then.
struct CodePointRange {
    UChar32 first;
    UChar32 last;
};
constexpr CodePointRange kChangedSinceUnicode15[] = {
    {0x04C0, 0x04C0},   {0x10A0, 0x10C5},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180E, 0x180E},
    {0x1E9E, 0x1E9E},   {0x2061, 0x2063},   {0x206A, 0x206F},   {0x2132, 0x2132},   {0x2183, 0x2183},
    {0x3164, 0x3164},   {0xFFA0, 0xFFA0},   {0x1D173, 0x1D17A}, {0x2F868, 0x2F868}, {0x2F874, 0x2F874},
    {0x2F91F, 0x2F91F}, {0x2F95F, 0x2F95F}, {0x2F9BF, 0x2F9BF},
};
constexpr int kIcuMajorOfTheData = 78;  // the first ICU with Unicode 17.0

// Whether a host holds a code point that the system's ICU does not know as
// the data does: one assigned after its Unicode version, or one of those above.
bool depends_on_newer_unicode(std::string_view host) {
    if (U_ICU_VERSION_MAJOR_NUM >= kIcuMajorOfTheData) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(host.data());
    const auto length = static_cast<std::int32_t>(host.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) continue;
        if (u_charType(c) == U_UNASSIGNED) return true;
        for (const CodePointRange& range : kChangedSinceUnicode15) {
            if (c >= range.first && c <= range.last) return true;
        }
    }
    return false;
}

std::string json_text(std::string_view text) { return Json(text).dump(-1, ' ', true, Json::error_handler_t::replace); }

// What the parser gives for a result, in the data files' form.
Json described(const UrlParseResult& result) {
    const Url* url = std::get_if<Url>(&result);
    if (!url) return {{"failure", true}, {"error", std::get<UrlParseError>(result).description}};
    const std::string port = url->port() ? std::to_string(*url->port()) : "";
    const std::string& query = url->query().value_or("");
    const std::string& fragment = url->fragment().value_or("");
    return {{"href", url->text()},
            {"origin", url->origin()},
            {"protocol", url->scheme() + ':'},
            {"hostname", url->host()},
            {"host", port.empty() ? url->host() : url->host() + ':' + port},
            {"port", port},
            {"pathname", url->path()},
            {"search", query.empty() ? "" : '?' + query},
            {"hash", fragment.empty() ? "" : '#' + fragment}};
}

// The scheme that decides the case's result: the input's own, else the base's.
std::string effective_scheme(std::string_view input, const Json& base) {
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) input.remove_prefix(1);
    std::string scheme;
    for (const char c : input) {
        if (c == ':') return scheme;
        if (c == '\t' || c == '\n' || c == '\r') continue;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (scheme.empty() || !other)) break;
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return base.is_string() ? effective_scheme(base.get<std::string>(), nullptr) : "";
}

void report(Tally& tally, std::string_view file, const std::string& what, const Json& expected, const Json& actual,
            Excuse excuse) {
    ++tally.differing;
    if (excuse == Excuse::file_address) ++tally.differing_file;
    if (excuse == Excuse::unicode_version) ++tally.differing_unicode;
    const char* note = excuse == Excuse::file_address      ? " (file:)"
                       : excuse == Excuse::unicode_version ? " (newer Unicode than the system's ICU)"
                                                           : "";
    std::cout << '[' << file << "] " << what << note << "\n  expected "
              << expected.dump(-1, ' ', true, Json::error_handler_t::replace) << "\n  got      "
              << actual.dump(-1, ' ', true, Json::error_handler_t::replace) << '\n';
}

void run_url_test_data(const Json& cases, Tally& tally) {
    static constexpr const char* kKeys[] = {"href",     "origin", "protocol", "hostname", "host",
                                            "port",     "pathname", "search", "hash"};
    for (const Json& entry : cases) {
        if (!entry.is_object()) continue;
        ++tally.cases;
        const std::string input = entry.at("input");
        const Json& base = entry.contains("base") ? entry.at("base") : Json(nullptr);
        UrlParseResult result = UrlParseError{"base did not parse"};
        if (base.is_null()) {
            result = Url::parse(input);
        } else {
            const UrlParseResult parsed_base = Url::parse(base.get<std::string>());
            if (const Url* base_url = std::get_if<Url>(&parsed_base)) result = base_url->resolve(input);
        }
        const Json actual = described(result);
        Json expected;
        Json compared;
        if (entry.value("failure", false)) {
            expected = {{"failure", true}};
            if (actual.contains("failure")) continue;
            compared = actual;
        } else if (actual.contains("failure")) {
            expected = entry.at("href");
            compared = actual;
        } else {
            bool same = true;
            for (const char* key : kKeys) {
                if (!entry.contains(key)) continue;
                expected[key] = entry.at(key);
                compared[key] = actual.at(key);
                same = same && entry.at(key) == actual.at(key);
            }
            if (same) continue;
        }
        const std::string what =
            json_text(input) + (base.is_null() ? "" : " against " + json_text(base.get<std::string>()));
        report(tally, "urltestdata", what, expected, compared,
               effective_scheme(input, base) == "file" ? Excuse::file_address
               : depends_on_newer_unicode(input)       ? Excuse::unicode_version
                                                       : Excuse::none);
    }
}

// toascii.json and IdnaTestV2.json: the input as the host of
// "https://<input>/x"; the output is the host, or null for a failure.
void run_host_data(std::string_view file, const Json& cases, Tally& tally, bool escape_host_ends) {
    for (const Json& entry : cases) {
        if (!entry.is_object()) continue;
        std::string input = entry.at("input");
        if (input.empty()) continue;  // "https:///x" says nothing about the host parser
        ++tally.cases;
        if (escape_host_ends) {
            // Characters that would end the host are escaped so that the host parser sees them.
            std::string escaped;
            for (const char c : input) {
                switch (c) {
                    case ':': escaped += "%3A"; break;
                    case '/': escaped += "%2F"; break;
                    case '?': escaped += "%3F"; break;
                    case '#': escaped += "%23"; break;
                    case '\\': escaped += "%5C"; break;
                    default: escaped += c;
                }
            }
            input = escaped;
        }
        const UrlParseResult result = Url::parse("https://" + input + "/x");
        const Url* url = std::get_if<Url>(&result);
        const Json& output = entry.at("output");
        const std::string expected_href = output.is_null() ? "" : "https://" + output.get<std::string>() + "/x";
        const bool agrees = output.is_null() ? url == nullptr
                                             : url && url->text() == expected_href && url->host() == output &&
                                                   url->path() == "/x";
        if (agrees) continue;
        const Json expected = output.is_null() ? Json{{"failure", true}} : Json{{"href", expected_href}};
        std::string what = json_text(entry.at("input").get<std::string>());
        if (entry.contains("comment")) what += " (" + entry.at("comment").get<std::string>() + ")";
        report(tally, file, what, expected, described(result),
               depends_on_newer_unicode(input) ? Excuse::unicode_version : Excuse::none);
    }
}

// The value of the "\\uXXXX" escape at `at`, or -1 when there is none.
long utf16_escape_at(const std::string& text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
    try {
        std::size_t used = 0;
        const long value = std::stol(text.substr(at + 2, 4), &used, 16);
        return used == 4 ? value : -1;
    } catch (const std::logic_error&) {
        return -1;
    }
}

// The data holds strings with unpaired UTF-16 surrogates; a browser's parser
// reads each as U+FFFD, and nlohmann-json refuses them, so they are replaced.
std::string with_unpaired_surrogates_replaced(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        const long unit = utf16_escape_at(text, i);
        if (unit < 0) {
            result += text.substr(i, 2);  // any other escape, "\\\\" included, is kept whole
            ++i;
            continue;
        }
        const long next = utf16_escape_at(text, i + 6);
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            result += text.substr(i, 12);
            i += 11;
        } else {
            result += unit >= 0xD800 && unit <= 0xDFFF ? std::string("\\uFFFD") : text.substr(i, 6);
            i += 5;
        }
    }
    return result;
}

std::optional<Json> read_json(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) {
        std::cerr << "url-conformance: cannot read " << file.string() << '\n';
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    try {
        return Json::parse(with_unpaired_surrogates_replaced(text));
    } catch (const Json::exception& error) {
        std::cerr << "url-conformance: " << file.string() << ": " << error.what() << '\n';
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder with urltestdata.json, toascii.json, IdnaTestV2.json>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::cout << "url-conformance: no test data at " << folder.string() << "; skipped\n";
        return kSkipped;
    }
    const std::optional<Json> url_test_data = read_json(folder / "urltestdata.json");
    const std::optional<Json> to_ascii = read_json(folder / "toascii.json");
    const std::optional<Json> idna = read_json(folder / "IdnaTestV2.json");
    if (!url_test_data || !to_ascii || !idna) return 2;

    Tally tally;
    run_url_test_data(*url_test_data, tally);
    run_host_data("toascii", *to_ascii, tally, false);
    run_host_data("IdnaTestV2", *idna, tally, true);

    std::cout << tally.cases << " cases: " << tally.cases - tally.differing << " agree, " << tally.differing
              << " differ (" << tally.differing_file << " of them file: addresses, " << tally.differing_unicode
              << " of them hosts that need a newer Unicode version than ICU " << U_ICU_VERSION << " has)\n";
    return tally.differing > tally.differing_file + tally.differing_unicode ? 1 : 0;
}
