/*
 * Builds the one standard-error line that ends a download. Each ending words its text by whether a
 * path was named, and all of them go through end(), which lets only the first one out.
 * incomplete_body_reason gives the failure text for a body short of its announced length.
 */
#include "shell/backend/gtk/download_report.h"

#include <glib.h>

namespace velmo::shell::gtk {
namespace {

// Leading and trailing spaces and tabs are ignored, and case is too: " Identity " and an empty
// header both count as unencoded, while "gzip" does not.
bool is_identity(std::string_view content_encoding) {
    std::string_view value = content_encoding;
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value.empty() || (value.size() == 8 && g_ascii_strncasecmp(value.data(), "identity", 8) == 0);
}

}  // namespace

std::optional<std::string> incomplete_body_reason(std::uint64_t received, std::uint64_t announced,
                                                  std::string_view content_encoding) {
    // For example, announced 1000 and received 600 with no encoding gives a reason; announced 0 or
    // a gzip body gives nothing.
    if (announced == 0 || received == announced || !is_identity(content_encoding)) return std::nullopt;
    return "its server announced " + std::to_string(announced) + " bytes and sent " + std::to_string(received);
}

std::optional<std::string> DownloadReport::saved() {
    // A download that is saved without a path is reported as failed, since the line could name no
    // file.
    if (!path_) return failed("it was never given a name");
    return end("saved a download as " + path_->string());
}

std::optional<std::string> DownloadReport::failed(std::string_view reason) {
    if (!path_) {
        return end("a download failed before it was given a name (" + std::string(reason) +
                   "); nothing of it was saved");
    }
    return end("a download failed (" + std::string(reason) + "); nothing of it is kept: " + path_->string());
}

std::optional<std::string> DownloadReport::refused(const std::filesystem::path& folder) {
    return end("a download was refused: no free name in " + folder.string());
}

std::optional<std::string> DownloadReport::program_ended() {
    if (!path_) return end("a download was still starting when the program ended; nothing of it was saved");
    return end("a download was still running when the program ended; nothing of it is kept: " + path_->string());
}

std::optional<std::string> DownloadReport::end(std::string line) {
    // A later ending, such as finished after failed, yields nothing, so each download writes one
    // line.
    if (ended_) return std::nullopt;
    ended_ = true;
    return line;
}

}  // namespace velmo::shell::gtk
