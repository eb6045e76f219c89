#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

#include "platform/non_blocking_writer.h"
#include "platform/unique_fd.h"

namespace velmo::shell::gtk {

// Where one print's pages are written on their way to a printer: a private
// folder of its own ("velmo-print-XXXXXX", the user's only), holding the
// pages' file. GTK's file printer replaces that file by writing a temporary
// one beside it and renaming it at the end, so what it is still writing lies
// in the folder too.
struct SpoolFile {
    std::filesystem::path folder;
    std::filesystem::path pages() const { return folder / "pages.pdf"; }
};

// The spool files of the prints under way, in one folder (the user's runtime
// folder in the program). Each is listed from its making until its pages are
// taken or it is discarded, so that those still being written when the
// program ends are removed then, and nothing else in the folder ever is.
class PrintSpool {
public:
    // `lines` outlives this object.
    PrintSpool(std::filesystem::path folder, platform::NonBlockingWriter& lines);
    // Nothing will take the pages still listed: they are removed.
    ~PrintSpool();

    PrintSpool(const PrintSpool&) = delete;
    PrintSpool& operator=(const PrintSpool&) = delete;

    // A new spool file, empty, listed; nothing when it cannot be made.
    std::optional<SpoolFile> make();

    // The pages are written and go to the printer named `printer`: their
    // file is opened for reading and the spool removed (and no longer
    // listed). The open file when it holds pages. An empty one (its page
    // closed, or its web process ended, while drawing) has nothing to send:
    // it writes one line on standard error and gives nothing; so does a file
    // that cannot be opened, without a line, and a spool that is not listed.
    std::optional<platform::UniqueFd> take_pages(const SpoolFile& spool, std::string_view printer);

    // The print failed: the spool is removed, without a line.
    void discard(const SpoolFile& spool);

    // The program is ending: every spool still listed is removed now, with
    // whatever is being written in it.
    void remove_all();

private:
    std::filesystem::path folder_;
    platform::NonBlockingWriter& lines_;
    std::set<std::filesystem::path> listed_;
};

}  // namespace velmo::shell::gtk
