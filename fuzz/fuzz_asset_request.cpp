// Resolution of a request to the shell's own page protocol: the request path
// is percent-decoded, repaired into UTF-8 and turned into asset keys. The
// input is the request path.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "context/assets/asset_key.h"
#include "context/assets/asset_provider.h"
#include "fuzz/fuzz_require.h"
#include "shell/assets/asset_request.h"
#include "shell/assets/percent_decode.h"

namespace {

using velmo::fuzz::require;

// GLib's validator, taken as an independent judge; it refuses NUL bytes,
// which are valid UTF-8, so the text is judged between them.
bool is_utf8(std::string_view text) {
    // Each pass judges the text up to the next NUL; for example "a\0\xFF" is judged as "a" and
    // then "\xFF", which fails.
    while (true) {
        const std::size_t nul = text.find('\0');
        const std::string_view piece = text.substr(0, nul);
        if (!piece.empty() && !g_utf8_validate(piece.data(), static_cast<gssize>(piece.size()), nullptr)) return false;
        if (nul == std::string_view::npos) return true;
        // Drops the piece and the NUL itself, so the next pass starts just past it.
        text.remove_prefix(nul + 1);
    }
}

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every byte written as an escape, hexadecimal digits in both cases.
std::string escape_every_byte(std::string_view bytes) {
    static constexpr std::string_view kUpper = "0123456789ABCDEF";
    static constexpr std::string_view kLower = "0123456789abcdef";
    std::string escaped;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Even positions use upper-case and odd ones lower-case digits, so two 0xFF bytes become
        // "%FF%ff" and the decoder must accept both cases.
        const std::string_view digits = i % 2 == 0 ? kUpper : kLower;
        escaped += '%';
        // High nibble first, then low nibble.
        escaped += digits[byte >> 4];
        escaped += digits[byte & 0xF];
    }
    return escaped;
}

void check_decoding(std::string_view input) {
    using velmo::shell::percent_decode;
    using velmo::shell::utf8_lossy;
    const std::string decoded = percent_decode(input);
    // Each three-byte escape becomes one byte and other bytes stay, so the output can only shrink
    // or keep its length.
    require(decoded.size() <= input.size(), "decoding never lengthens a text");
    if (input.find('%') == std::string_view::npos) require(decoded == input, "a text without escapes decodes to itself");
    // Covers every byte value, NUL and '%' included, as the decoder's inverse.
    require(percent_decode(escape_every_byte(input)) == input, "escaped bytes decode to themselves");

    const std::string repaired = utf8_lossy(input);
    require(is_utf8(repaired), "repair gives UTF-8");
    // Repair must be idempotent: a second pass over repaired text changes nothing.
    require(utf8_lossy(repaired) == repaired, "repaired text needs no more repair");
    if (is_utf8(input)) require(repaired == input, "UTF-8 is left as it is");
}

void check_key(const std::string& key) {
    require(!key.empty(), "a key is never empty");
    // A key must already be in the form asset_key produces, so normalising it again leaves it
    // unchanged.
    require(velmo::context::asset_key(key) == key, "a key is in key form", key);
    require(key == "/" || !key.ends_with('/'), "a key has no trailing separator", key);
    // The search starts at index 1 so that a leading "//" share prefix is allowed.
    require(key.find("//", 1) == std::string::npos, "a key has no empty part", key);
    // A drive prefix is one ASCII letter followed by ':', as in "C:".
    const bool drive = key.size() >= 2 && is_ascii_letter(key[0]) && key[1] == ':';
    require(key.front() == '/' || drive || (key.size() >= 2 && is_separator(key[0]) && is_separator(key[1])),
            "a key starts at the root, after a drive or after a share", key);
}

// Holds a few fixed files and notes each key it is asked for.
class RecordingSource final : public velmo::context::AssetSource {
public:
    explicit RecordingSource(std::vector<std::string>& asked) : asked_(asked) {}

    void on_setup(velmo::context::SetupTarget&) override {}
    std::optional<std::vector<std::uint8_t>> get_asset(std::string_view key) const override {
        // Every asked key is recorded, found or not, so the caller can check the order of lookups.
        asked_.emplace_back(key);
        if (!kStored.contains(key)) return std::nullopt;
        // The returned bytes are the key itself, so the caller can tell which key was found.
        return std::vector<std::uint8_t>(key.begin(), key.end());
    }
    std::span<const velmo::context::AssetEntry> list_assets() const override { return {}; }
    velmo::context::ContentHashSequence content_policy_hashes(std::string_view) const override { return {}; }

    // "/index.html" is stored, so the fallback to the index page always finds something.
    static inline const std::set<std::string, std::less<>> kStored{"/index.html", "/app.js", "/docs.html",
                                                                    "/guide/index.html", "/caf\xC3\xA9.css"};

private:
    std::vector<std::string>& asked_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view request_path = velmo::fuzz::as_text(data, size);
    check_decoding(request_path);

    const std::string asset_path = velmo::shell::asset_request_path(request_path);
    require(is_utf8(asset_path), "an asset path is UTF-8", asset_path);
    const auto keys = velmo::shell::asset_request_keys(asset_path);
    for (const std::string& key : keys) check_key(key);
    // The check reads keys[3], so the list must hold at least four keys.
    require(keys[3] == "/index.html", "the last key tried is the index page");

    std::vector<std::string> asked;
    // The provider holds the source, which refers to asked; asked is declared first and so
    // outlives it.
    const velmo::context::AssetProvider provider(std::make_unique<RecordingSource>(asked));
    const auto resolved = velmo::shell::resolve_asset_request(provider, request_path);
    require(resolved.has_value(), "the index page is found when nothing else is");
    require(!asked.empty() && asked.back() == resolved->key, "the key found is the last key asked for");
    for (std::size_t i = 0; i < asked.size(); ++i) {
        require(asked[i] == keys[i], "keys are asked for in order", asked[i]);
        // Every key before the last one asked is absent from the store, so the lookup stops at the
        // first key present.
        require(i + 1 == asked.size() || !RecordingSource::kStored.contains(asked[i]), "the first key present wins");
    }
    // The bytes equal the key text, as RecordingSource returns a stored file's own key as its
    // content.
    require(std::string(resolved->bytes.begin(), resolved->bytes.end()) == resolved->key, "the found file's bytes are returned");
    return 0;
}
