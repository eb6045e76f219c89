/*
 * Tests PrintSpool, which gives each print a private folder under a runtime folder. It hands
 * finished pages over as an open descriptor, deletes failed ones, and at the end removes only the
 * spools still being written. Each test gets a fresh scratch root holding the runtime folder and a
 * file named stderr. That file's descriptor feeds the NonBlockingWriter the spool writes its lines
 * to, and tests read the file back to check what was said. The writer must outlive the spool, so
 * SetUp builds descriptor, writer, spool in that order and TearDown undoes them in reverse.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/non_blocking_writer.h"
#include "shell/backend/gtk/print_spool.h"
#include "unit/scratch_folder.h"

namespace velmo::shell::gtk {
namespace {

// A spool over a folder of its own, with its lines written to a file.
class PrintSpoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder());
        // O_TRUNC starts every test with an empty lines file, and O_CLOEXEC keeps the descriptor
        // out of any child process.
        lines_fd_ = ::open((root_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(lines_fd_, 0);
        // The writer is handed the descriptor, but TearDown is what closes it, after the writer is
        // gone.
        lines_.emplace(lines_fd_);
        spool_.emplace(folder(), *lines_);
    }
    void TearDown() override {
        // The spool goes first because it holds the writer, and the writer before the descriptor
        // it writes to. Destroying the spool also removes spools still being written, as
        // GoingAwayRemovesTheSpoolsStillBeingWritten shows.
        spool_.reset();
        lines_.reset();
        if (lines_fd_ >= 0) ::close(lines_fd_);
    }

    std::filesystem::path folder() const { return root_ / "runtime"; }
    std::string lines() const { return read(root_ / "stderr"); }

    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads with pread at the growing offset, so the descriptor's shared file position is neither
    // used nor moved. It works on a descriptor whose file is already gone from the folder, and
    // stops at end of file (0) or on error (-1).
    static std::string read_all(int fd) {
        std::string text;
        char buffer[256];
        for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    // Sorted so the listing does not depend on directory order; the tests use it to count what is
    // left.
    std::vector<std::string> names_in_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A spool that cannot be made fails the current test, but still yields a SpoolFile naming a
    // path never created, so the test can carry on without an optional.
    SpoolFile made() {
        auto spool = spool_->make();
        EXPECT_TRUE(spool.has_value());
        return spool.value_or(SpoolFile{folder() / "none"});
    }

    test::ScratchFolder scratch_{"velmo-print-spool-test"};
    // Initialised from scratch_, which works only because scratch_ is declared just above; members
    // are built in declaration order.
    const std::filesystem::path root_ = scratch_.path();
    int lines_fd_ = -1;
    std::optional<platform::NonBlockingWriter> lines_;
    std::optional<PrintSpool> spool_;
};

TEST_F(PrintSpoolTest, MakesAPrivateFolderWithAnEmptyFileForEachPrint) {
    const auto first = made();
    const auto second = made();
    EXPECT_NE(first.folder, second.folder);
    for (const auto& spool : {first, second}) {
        EXPECT_EQ(spool.folder.parent_path(), folder());
        const std::string name = spool.folder.filename().string();
        // rfind from position 0 only matches at the start, so this checks the name begins with the
        // prefix.
        EXPECT_EQ(name.rfind("velmo-print-", 0), 0u) << name;
        struct stat info {};
        ASSERT_EQ(::lstat(spool.folder.c_str(), &info), 0) << spool.folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // Only permission bits are compared: 0700 is owner read, write and search on the folder,
        // and 0600 below is owner read and write on the pages.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << spool.folder;
        ASSERT_EQ(::lstat(spool.pages().c_str(), &info), 0) << spool.pages();
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u) << spool.pages();
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(spool.pages().extension(), ".pdf");
    }
}

TEST_F(PrintSpoolTest, AMissingFolderMakesNoSpool) {
    std::filesystem::remove_all(folder());
    EXPECT_FALSE(spool_->make().has_value());
}

// The end of the program: what is still being written goes, with the file
// that GTK's file printer writes beside the pages while it replaces them;
// what was handed to a printer or discarded, and whatever else is in the
// folder, stays.
TEST_F(PrintSpoolTest, TheEndRemovesOnlyTheSpoolsStillBeingWritten) {
    const auto drawing = made();
    const auto replacing = made();
    write(replacing.folder / ".goutputstream-ABC123", "%PDF-1.5 half");
    const auto handed_over = made();
    write(handed_over.pages(), "%PDF-1.5 whole\n");
    const auto discarded = made();
    spool_->discard(discarded);

    auto pages = spool_->take_pages(handed_over, "Office");
    ASSERT_TRUE(pages.has_value());
    // Something else now stands under the handed-over and the discarded names.
    for (const auto& spool : {handed_over, discarded}) {
        std::filesystem::create_directory(spool.folder);
        write(spool.pages(), "someone else's");
    }
    write(folder() / "velmo-print-other.pdf", "not made here");
    std::filesystem::create_directory(folder() / "velmo-print-mine");
    write(folder() / "velmo-print-mine" / "pages.pdf", "not made here either");
    write(folder() / ".goutputstream-XYZ789", "another program's");

    spool_->remove_all();
    EXPECT_FALSE(std::filesystem::exists(drawing.folder));
    EXPECT_FALSE(std::filesystem::exists(replacing.folder));
    EXPECT_EQ(read(handed_over.pages()), "someone else's");
    EXPECT_EQ(read(discarded.pages()), "someone else's");
    EXPECT_EQ(read(folder() / "velmo-print-other.pdf"), "not made here");
    EXPECT_EQ(read(folder() / "velmo-print-mine" / "pages.pdf"), "not made here either");
    EXPECT_EQ(read(folder() / ".goutputstream-XYZ789"), "another program's");
    // Five names remain: the recreated handed-over and discarded folders, the other pdf, the other
    // folder and the stray goutputstream file.
    EXPECT_EQ(names_in_folder().size(), 5u);
    // The pages handed over are still readable through their descriptor.
    EXPECT_EQ(read_all(pages->get()), "%PDF-1.5 whole\n");
    // Removing at the end writes no line.
    EXPECT_EQ(lines(), "");
}

TEST_F(PrintSpoolTest, TheEndForgetsWhatItRemoved) {
    const auto drawing = made();
    spool_->remove_all();
    std::filesystem::create_directory(drawing.folder);
    write(drawing.pages(), "someone else's");
    // The second call must leave the recreated folder alone, so the first removal has to drop the
    // spool from what the spool object tracks.
    spool_->remove_all();
    EXPECT_EQ(read(drawing.pages()), "someone else's");
}

TEST_F(PrintSpoolTest, GoingAwayRemovesTheSpoolsStillBeingWritten) {
    const auto drawing = made();
    const auto handed_over = made();
    write(handed_over.pages(), "%PDF-1.5 whole\n");
    ASSERT_TRUE(spool_->take_pages(handed_over, "Office").has_value());
    std::filesystem::create_directory(handed_over.folder);
    write(handed_over.pages(), "someone else's");
    // Destroying the spool removes the same things remove_all does, and leaves what was handed
    // over.
    spool_.reset();
    EXPECT_FALSE(std::filesystem::exists(drawing.folder));
    EXPECT_EQ(read(handed_over.pages()), "someone else's");
}

// What a finished spool becomes: sent when it holds pages; an empty one is
// never sent and says so in one line. Either way the spool is gone.
TEST_F(PrintSpoolTest, TakingThePagesTableOfFiles) {
    const struct {
        std::string written;
        std::string printer;
        bool sent;
        std::string line;
    } cases[] = {
        {"%PDF-1.5 pages %%EOF\n", "Office", true, ""},
        {"x", "Office", true, ""},
        {"", "Office", false, "usher: printing to \"Office\" failed: no pages were written\n"},
        {"", "Velmo_Test_Printer", false, "usher: printing to \"Velmo_Test_Printer\" failed: no pages were written\n"},
    };
    for (const auto& item : cases) {
        // Each row starts from an empty lines file. Truncating empties it, and seeking back to 0
        // keeps the writer's next line from landing at the old offset after a hole of zero bytes.
        ASSERT_EQ(::ftruncate(lines_fd_, 0), 0);
        ASSERT_EQ(::lseek(lines_fd_, 0, SEEK_SET), 0);
        const auto spool = made();
        // Overwrites the empty pages file, so the rows with no text leave it at zero bytes.
        write(spool.pages(), item.written);
        const auto pages = spool_->take_pages(spool, item.printer);
        EXPECT_EQ(pages.has_value(), item.sent) << "written: " << item.written;
        if (pages) {
            EXPECT_EQ(read_all(pages->get()), item.written);
        }
        EXPECT_EQ(lines(), item.line) << "written: " << item.written;
        EXPECT_FALSE(std::filesystem::exists(spool.folder)) << "written: " << item.written;
        // Taken once: a second time it gives nothing and says nothing.
        EXPECT_FALSE(spool_->take_pages(spool, item.printer).has_value());
        EXPECT_EQ(lines(), item.line) << "written: " << item.written;
    }
}

TEST_F(PrintSpoolTest, AFailedPrintIsRemovedWithoutALine) {
    // An empty file and a partly written one are both removed silently here, unlike an empty file
    // given to take_pages, which writes a line.
    for (const std::string written : {"", "%PDF-1.5 half"}) {
        const auto spool = made();
        write(spool.pages(), written);
        spool_->discard(spool);
        EXPECT_FALSE(std::filesystem::exists(spool.folder));
    }
    EXPECT_EQ(lines(), "");
}

TEST_F(PrintSpoolTest, PagesGoneBeforeTheyAreTakenSendNothingAndSayNothing) {
    const auto spool = made();
    // Only the pages file goes; take_pages must still remove the folder left behind.
    std::filesystem::remove(spool.pages());
    EXPECT_FALSE(spool_->take_pages(spool, "Office").has_value());
    EXPECT_FALSE(std::filesystem::exists(spool.folder));
    EXPECT_EQ(lines(), "");
}

// A spool it did not make is never its to take or remove.
TEST_F(PrintSpoolTest, LeavesSpoolsItDidNotMakeAlone) {
    // It carries the same prefix as the spool's own folders, so its name alone does not set it
    // apart.
    const SpoolFile other{folder() / "velmo-print-other"};
    std::filesystem::create_directory(other.folder);
    // An empty pages file would draw a line if take_pages accepted it, so the empty lines file at
    // the end also shows it was never taken.
    write(other.pages(), "");
    EXPECT_FALSE(spool_->take_pages(other, "Office").has_value());
    spool_->discard(other);
    spool_->remove_all();
    EXPECT_TRUE(std::filesystem::exists(other.pages()));
    EXPECT_EQ(lines(), "");
}

}  // namespace
}  // namespace velmo::shell::gtk
