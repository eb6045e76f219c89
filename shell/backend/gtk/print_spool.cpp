#include "shell/backend/gtk/print_spool.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <string>
#include <system_error>
#include <utility>

#include "shell/fixed_names.h"

namespace velmo::shell::gtk {
namespace {

// Removes a spool's folder and all in it: the folder is private, and
// everything in it was written for that one print.
void remove_spool(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

PrintSpool::PrintSpool(std::filesystem::path folder, platform::NonBlockingWriter& lines)
    : folder_(std::move(folder)), lines_(lines) {}

PrintSpool::~PrintSpool() { remove_all(); }

std::optional<SpoolFile> PrintSpool::make() {
    std::string made = (folder_ / "velmo-print-XXXXXX").string();
    if (g_mkdtemp_full(made.data(), 0700) == nullptr) return std::nullopt;
    SpoolFile spool{std::filesystem::path(std::move(made))};
    const platform::UniqueFd created(
        g_open(spool.pages().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!created) {
        remove_spool(spool.folder);
        return std::nullopt;
    }
    listed_.insert(spool.folder);
    return spool;
}

std::optional<platform::UniqueFd> PrintSpool::take_pages(const SpoolFile& spool, std::string_view printer) {
    if (listed_.erase(spool.folder) == 0) return std::nullopt;
    // The open descriptor keeps the pages readable; the spool goes at once,
    // so nothing is left behind, whenever the program ends.
    platform::UniqueFd pages(g_open(spool.pages().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    remove_spool(spool.folder);
    if (!pages) return std::nullopt;
    struct stat info {};
    if (fstat(pages.get(), &info) == 0 && info.st_size == 0) {
        lines_.write(std::string(kShellName) + ": printing to \"" + std::string(printer) +
                     "\" failed: no pages were written\n");
        return std::nullopt;
    }
    return pages;
}

void PrintSpool::discard(const SpoolFile& spool) {
    if (listed_.erase(spool.folder) == 0) return;
    remove_spool(spool.folder);
}

void PrintSpool::remove_all() {
    for (const auto& folder : listed_) remove_spool(folder);
    listed_.clear();
}

}  // namespace velmo::shell::gtk
