#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmo::shell::gtk {

// Why a body that WebKit delivered whole is not what its response announced:
// `received` bytes where the response's Content-Length said `announced` (0
// when it said nothing, as for a chunked body). Nothing when they agree, when
// no length was announced, or when the body was sent encoded
// (`content_encoding` other than empty or "identity"): the announced length
// is then that of the encoded bytes, and the decoded ones legitimately differ.
std::optional<std::string> incomplete_body_reason(std::uint64_t received, std::uint64_t announced,
                                                  std::string_view content_encoding);

// The one line that a download writes on standard error, whatever ends it and
// in whatever order its endings are reported: the first ending gives the
// line, every later one nothing. Texts without the program's prefix.
class DownloadReport {
public:
    // The download's file was decided: later lines name it.
    void named(std::filesystem::path path) { path_ = std::move(path); }

    // The download is whole and kept.
    std::optional<std::string> saved();
    // The download failed (WebKit's reason, or an incomplete body); nothing
    // of it is kept.
    std::optional<std::string> failed(std::string_view reason);
    // No free name could be made in `folder`; nothing was saved.
    std::optional<std::string> refused(const std::filesystem::path& folder);
    // The program ends while the download is under way; nothing of it is kept.
    std::optional<std::string> program_ended();

    bool ended() const { return ended_; }
    const std::optional<std::filesystem::path>& path() const { return path_; }

private:
    std::optional<std::string> end(std::string line);

    std::optional<std::filesystem::path> path_;
    bool ended_ = false;
};

}  // namespace velmo::shell::gtk
