// The asset provider over a table of stored files whose keys and stored bytes
// come from the input, asked for keys from the input. The input is a run of
// records, each starting with a tag byte: an even tag stores a file (key
// length byte, key, two-byte little-endian length, stored bytes), an odd tag
// asks for a key (key length byte, key). Lengths past the end of the input
// are cut short. The Brotli library's one-shot decoder judges what each
// stored file must decode to.
#include <brotli/decode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/assets/asset_provider.h"
#include "context/assets/asset_table.h"
#include "fuzz/fuzz_require.h"
#include "unit/assets/perfect_hash_generator.h"

namespace {

using velmo::context::StoredBytes;
using velmo::fuzz::require;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxFiles = 32;
// Files that decode to more are left unasked: a few bytes of Brotli can stand
// for gigabytes, and the table holds the program's own files, not a page's.
constexpr std::size_t kMaxDecodedBytes = std::size_t{1} << 20;

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> input) : input_(input) {}

    bool done() const { return input_.empty(); }
    std::size_t byte() {
        const auto taken = take(1);
        return taken.empty() ? 0 : taken[0];
    }
    std::size_t two_bytes() {
        const std::size_t low = byte();
        return low | (byte() << 8U);
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        const auto taken = input_.first(std::min(count, input_.size()));
        input_ = input_.subspan(taken.size());
        return taken;
    }
    std::string text(std::size_t count) {
        const auto taken = take(count);
        return {taken.begin(), taken.end()};
    }

private:
    std::span<const std::uint8_t> input_;
};

// How many bytes the stored bytes decode to, as far as they go, or nothing
// past the limit.
std::optional<std::size_t> decoded_size(std::span<const std::uint8_t> stored) {
    static Bytes window(64 * 1024);
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    std::size_t available_in = stored.size();
    const std::uint8_t* next_in = stored.data();
    std::size_t total = 0;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT && total <= kMaxDecodedBytes) {
        std::size_t available_out = window.size();
        std::uint8_t* next_out = window.data();
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, &total);
    }
    BrotliDecoderDestroyInstance(state);
    if (total > kMaxDecodedBytes) return std::nullopt;
    return total;
}

// The one-shot decoder, with room for one byte more than `room`.
std::optional<Bytes> one_shot(std::span<const std::uint8_t> stored, std::size_t room) {
    Bytes out(room + 1);
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(stored.size(), stored.data(), &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS) {
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

// The one-shot decoder reads one stream and ignores what follows it, so the
// bytes are exactly one complete stream when they decode and the bytes
// without their last one do not.
std::optional<Bytes> expected_decoding(std::span<const std::uint8_t> stored, std::size_t room) {
    auto whole = one_shot(stored, room);
    if (!whole || (!stored.empty() && one_shot(stored.first(stored.size() - 1), room))) return std::nullopt;
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader reader({data, size});
    std::vector<std::pair<std::string, StoredBytes>> files;
    std::set<std::string, std::less<>> stored_keys;
    std::vector<std::string> asked;
    while (!reader.done()) {
        const bool store = reader.byte() % 2 == 0;
        std::string key = reader.text(reader.byte());
        if (!store) {
            asked.push_back(std::move(key));
            continue;
        }
        const StoredBytes bytes = reader.take(reader.two_bytes());
        if (files.size() < kMaxFiles && stored_keys.insert(key).second) files.emplace_back(std::move(key), bytes);
    }

    const velmo::test::GeneratedPerfectHashMap<StoredBytes> map(files, velmo::context::kEmptyTableHashKey);
    const auto provider =
        velmo::context::make_asset_provider({.files = map.view(), .global_hashes = {}, .page_hashes = {}});
    require(provider.list_assets().size() == files.size(), "every stored file is listed");

    for (const auto& [key, bytes] : files) {
        const auto room = decoded_size(bytes);
        if (!room) continue;
        const auto got = provider.get_asset(key);
        const auto expected = expected_decoding(bytes, *room);
        require(got.has_value() == expected.has_value(),
                expected ? "a complete stream is decoded" : "bytes that are not one complete stream are absent",
                key);
        if (got) require(*got == *expected, "a stream decodes to what the Brotli library gives", key);
    }
    for (const std::string& key : asked) {
        if (!stored_keys.contains(key)) require(!provider.get_asset(key), "a key not in the table is absent", key);
    }
    return 0;
}
