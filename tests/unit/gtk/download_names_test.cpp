/*
 * Tests the download naming rules. safe_download_name turns a suggested name into one with no
 * separators or control characters, no leading dot and at most kMaxDownloadNameBytes bytes.
 * numbered_download_name inserts " (n)" and stays within the same limit and valid UTF-8.
 * reserve_download_name asks a callback about each numbered candidate in turn until one is taken.
 * reserve_in_folder, remove_if_same_file and empty_file_identity create placeholder files in a
 * real folder and remove them only by a recorded identity; those tests run in a scratch folder
 * owned by the fixture.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shell/backend/gtk/download_names.h"
#include "unit/scratch_folder.h"

namespace velmo::shell::gtk {
namespace {

struct NameCase {
    std::string suggested;
    std::string safe;
};

TEST(SafeDownloadName, TableOfSuggestions) {
    // 300 bytes is over the limit, so every case built from it must be cut.
    const std::string long_stem(300, 'a');
    // 150 two-byte characters make 300 bytes, so any cut must fall between pairs.
    const std::string two_byte_stem = [] {
        std::string text;
        for (int i = 0; i < 150; ++i) text += "\xC3\xA9";  // é, two bytes each
        return text;
    }();
    // Slashes, backslashes, control bytes and the listed multi-byte sequences become '_'. An
    // invalid byte becomes a replacement sequence. Leading dots and spaces and trailing dots and
    // spaces are dropped, and a name left empty becomes "download". With the 200-byte limit these
    // rows imply, a ".txt" name keeps its extension and cuts the stem to 196 bytes. A
    // ".wkdownload" suffix has its dot turned into '_', so 189 'a' plus "_wkdownload" makes 200.
    const NameCase cases[] = {
        {"report.pdf", "report.pdf"},
        {"", "download"},
        {".", "download"},
        {"..", "download"},
        {"...", "download"},
        {".bashrc", "bashrc"},
        {" . .hidden", "hidden"},
        {"../../.ssh/authorized_keys", "_.._.ssh_authorized_keys"},
        {"/etc/passwd", "_etc_passwd"},
        {"a\\b.txt", "a_b.txt"},
        {"line\nbreak.txt", "line_break.txt"},
        {"tab\there", "tab_here"},
        {std::string("nul\0byte.txt", 12), "nul_byte.txt"},
        {"del\x7f.txt", "del_.txt"},
        {"c1\xC2\x85next.txt", "c1_next.txt"},
        {"evil\xE2\x80\xAEtxt.exe", "evil_txt.exe"},
        {"isolate\xE2\x81\xA6.txt", "isolate_.txt"},
        {"line\xE2\x80\xA8separator.txt", "line_separator.txt"},
        {"bad\xFFutf8.txt", "bad\xEF\xBF\xBDutf8.txt"},
        {"trailing dots...", "trailing dots"},
        {"trailing space.txt  ", "trailing space.txt"},
        {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
        {"archive.tar.gz", "archive.tar.gz"},
        {long_stem + ".txt", std::string(kMaxDownloadNameBytes - 4, 'a') + ".txt"},
        {long_stem, std::string(kMaxDownloadNameBytes, 'a')},
        {long_stem + ".averyveryverylongextension",
         (long_stem + ".averyveryverylongextension").substr(0, kMaxDownloadNameBytes)},
        // Cut on a character boundary: 98 whole characters and ".txt".
        {two_byte_stem + ".txt", two_byte_stem.substr(0, 196) + ".txt"},
        // Never named as the work file of a download of the name before the
        // suffix.
        {"data.wkdownload", "data_wkdownload"},
        {"report.txt.wkdownload", "report.txt_wkdownload"},
        {"a.wkdownload. ", "a_wkdownload"},
        {".wkdownload", "wkdownload"},
        {"a.wkdownload.wkdownload", "a.wkdownload_wkdownload"},
        {"data.wkdownloads", "data.wkdownloads"},
        {std::string(300, 'a') + ".wkdownload", std::string(189, 'a') + "_wkdownload"},
        // A name too long for its ending to count as an extension, cut right
        // after the suffix.
        {std::string(189, 'a') + ".wkdownload" + std::string(20, 'z'), std::string(189, 'a') + "_wkdownload"},
    };
    // The suggestion is printed on failure so that the failing row can be found.
    for (const NameCase& item : cases) {
        EXPECT_EQ(safe_download_name(item.suggested), item.safe) << "suggested: " << item.suggested;
    }
}

TEST(SafeDownloadName, NeverLeavesAnUnsafeName) {
    // Inputs made only of slashes, backslashes, dots or a NUL, each of which must still give a
    // usable non-empty name.
    const std::vector<std::string> suggestions = {"/", "\\\\", "./.", std::string(1000, '/'), std::string("\0", 1)};
    for (const std::string& suggested : suggestions) {
        const std::string name = safe_download_name(suggested);
        EXPECT_FALSE(name.empty());
        // A leading dot would give a hidden file, or the entries "." or "..".
        EXPECT_NE(name.front(), '.');
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_LE(name.size(), kMaxDownloadNameBytes);
    }
}

TEST(NumberedDownloadName, TableOfNames) {
    const struct {
        std::string name;
        unsigned number;
        std::string numbered;
    } cases[] = {
        {"report.pdf", 0, "report.pdf"},
        {"report.pdf", 1, "report (1).pdf"},
        {"report.pdf", 12, "report (12).pdf"},
        {"archive.tar.gz", 2, "archive.tar (2).gz"},
        {"README", 3, "README (3)"},
        {"bashrc", 1, "bashrc (1)"},
        {"name.averyveryverylongextension", 1, "name.averyveryverylongextension (1)"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(numbered_download_name(item.name, item.number), item.numbered) << item.name << " " << item.number;
    }
}

// The stem shrinks by the suffix's length to stay within 200 bytes. For a200 with 1, " (1)" takes
// 4 bytes and leaves 196. For kMaxDownloadNumber, " (9999)" takes 7 and leaves 193, or 189 once
// ".txt" is kept.
TEST(NumberedDownloadName, StaysWithinTheLimitWithItsNumber) {
    const std::string a196(196, 'a');
    const std::string a200(kMaxDownloadNameBytes, 'a');
    // "a", then 97 two-byte characters: 195 bytes of stem.
    const std::string mixed_stem = [] {
        std::string text = "a";
        for (int i = 0; i < 97; ++i) text += "\xC3\xA9";  // é
        return text;
    }();
    const struct {
        std::string name;
        unsigned number;
        std::string numbered;
    } cases[] = {
        {a200, 1, std::string(196, 'a') + " (1)"},
        {a200, 12, std::string(195, 'a') + " (12)"},
        {a200, kMaxDownloadNumber, std::string(193, 'a') + " (9999)"},
        {a196 + ".txt", 1, std::string(192, 'a') + " (1).txt"},
        {a196 + ".txt", kMaxDownloadNumber, std::string(189, 'a') + " (9999).txt"},
        // Room for 192 bytes of stem: the cut falls inside a character, which
        // goes whole.
        {mixed_stem + ".txt", 1, mixed_stem.substr(0, 191) + " (1).txt"},
        // A name with room to spare keeps its stem.
        {std::string(150, 'b') + ".pdf", 3, std::string(150, 'b') + " (3).pdf"},
    };
    for (const auto& item : cases) {
        const std::string numbered = numbered_download_name(item.name, item.number);
        EXPECT_EQ(numbered, item.numbered) << item.name.size() << " bytes, number " << item.number;
        EXPECT_LE(numbered.size(), kMaxDownloadNameBytes);
        // 'a' plus 95 whole characters is 191 bytes; taking one more byte would split the 96th
        // character and fail this UTF-8 check.
        EXPECT_TRUE(g_utf8_validate(numbered.data(), static_cast<gssize>(numbered.size()), nullptr)) << numbered;
    }
}

// Chains the two functions: whatever safe_download_name returns must accept every tested number,
// up to kMaxDownloadNumber, within the limit. The result must stay valid UTF-8 and still show "
// (n)". The suggestions include long two-byte text and a multi-byte first character.
TEST(NumberedDownloadName, EverySafeNameStaysWithinTheLimitWhenNumbered) {
    const std::string long_two_byte = [] {
        std::string text;
        for (int i = 0; i < 300; ++i) text += "\xC3\xA9";
        return text;
    }();
    const std::vector<std::string> suggestions = {std::string(300, 'a'), std::string(300, 'a') + ".txt",
                                                  long_two_byte, long_two_byte + ".tar.gz",
                                                  "\xE2\x82\xAC" + std::string(250, 'x')};
    for (const std::string& suggested : suggestions) {
        const std::string safe = safe_download_name(suggested);
        for (const unsigned number : {1u, 9u, 10u, 100u, kMaxDownloadNumber}) {
            const std::string numbered = numbered_download_name(safe, number);
            EXPECT_LE(numbered.size(), kMaxDownloadNameBytes) << numbered;
            EXPECT_TRUE(g_utf8_validate(numbered.data(), static_cast<gssize>(numbered.size()), nullptr));
            EXPECT_NE(numbered.find(" (" + std::to_string(number) + ")"), std::string::npos) << numbered;
        }
    }
}

// The callback stands in for the folder: in_use moves on to the next number and taken ends the
// search. Because the search stops at the first free number, "a (3).txt" is never asked about.
TEST(ReserveDownloadName, TakesTheFirstFreeNumber) {
    const std::set<std::string> present = {"a.txt", "a (1).txt", "a (3).txt"};
    std::vector<std::string> asked;
    const auto name = reserve_download_name("a.txt", [&](const std::string& candidate) {
        asked.push_back(candidate);
        return present.contains(candidate) ? Reservation::in_use : Reservation::taken;
    });
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, "a (2).txt");
    EXPECT_EQ(asked, (std::vector<std::string>{"a.txt", "a (1).txt", "a (2).txt"}));
}

TEST(ReserveDownloadName, GivesUpWhenTheFolderRefusesOrEveryNameIsTaken) {
    // A failed answer ends the search at once, with no name.
    EXPECT_FALSE(reserve_download_name("a", [](const std::string&) { return Reservation::failed; }).has_value());
    unsigned tries = 0;
    EXPECT_FALSE(reserve_download_name("a", [&](const std::string&) {
                     ++tries;
                     return Reservation::in_use;
                 }).has_value());
    // Numbers 0 through kMaxDownloadNumber are each tried once, which makes kMaxDownloadNumber + 1
    // calls before giving up.
    EXPECT_EQ(tries, kMaxDownloadNumber + 1);
}

class ReserveInFolder : public ::testing::Test {
protected:
    // Creates the file or truncates it, then writes the text.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    std::string read(const std::string& name) {
        std::ifstream in(folder_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::ScratchFolder scratch_{"velmo-download-test"};
    // Members are initialized in declaration order, so scratch_ exists before its path is read
    // here.
    const std::filesystem::path folder_ = scratch_.path();
};

TEST_F(ReserveInFolder, CreatesAnEmptyFileAndLeavesPresentOnesAlone) {
    write("a.txt", "the user's");
    FileIdentity created;
    // A name already in use is reported as in_use, and its content is left untouched.
    EXPECT_EQ(reserve_in_folder(folder_, "a.txt", created), Reservation::in_use);
    EXPECT_EQ(read("a.txt"), "the user's");
    // taken means a new empty regular file now stands under the name, so asking for it again gives
    // in_use.
    ASSERT_EQ(reserve_in_folder(folder_, "b.txt", created), Reservation::taken);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "b.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "b.txt"), 0u);
    EXPECT_EQ(reserve_in_folder(folder_, "b.txt", created), Reservation::in_use);
}

TEST_F(ReserveInFolder, ALinkEvenADanglingOneCountsAsPresent) {
    // A symlink counts as present even when its target is missing. Reserving it must not create
    // the target.
    std::filesystem::create_symlink(folder_ / "nowhere", folder_ / "link.txt");
    FileIdentity created;
    EXPECT_EQ(reserve_in_folder(folder_, "link.txt", created), Reservation::in_use);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "nowhere"));
}

// A file named with ".wkdownload" or ".wkdownload~" after the plain name keeps that name in use,
// and no file is created under it.
TEST_F(ReserveInFolder, WebKitsCompanionFilesOfTheUserKeepTheNameTaken) {
    write("c.txt.wkdownload", "mine");
    write("d.txt.wkdownload~", "mine too");
    FileIdentity created;
    EXPECT_EQ(reserve_in_folder(folder_, "c.txt", created), Reservation::in_use);
    EXPECT_EQ(reserve_in_folder(folder_, "d.txt", created), Reservation::in_use);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "c.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "d.txt"));
}

TEST_F(ReserveInFolder, AMissingFolderFails) {
    FileIdentity created;
    // A folder that does not exist gives failed rather than in_use.
    EXPECT_EQ(reserve_in_folder(folder_ / "missing", "a.txt", created), Reservation::failed);
}

// `created` records the identity of the file that reserve_in_folder made. remove_if_same_file
// compares the file now under the name against it, so a different file put in its place is kept.
TEST_F(ReserveInFolder, RemovesOnlyTheFileItMade) {
    FileIdentity created;
    ASSERT_EQ(reserve_in_folder(folder_, "e.txt", created), Reservation::taken);
    // Something else now stands under the name: it stays.
    std::filesystem::remove(folder_ / "e.txt");
    write("e.txt", "someone else's");
    EXPECT_FALSE(remove_if_same_file(folder_ / "e.txt", created));
    EXPECT_EQ(read("e.txt"), "someone else's");

    FileIdentity own;
    ASSERT_EQ(reserve_in_folder(folder_, "f.txt", own), Reservation::taken);
    EXPECT_TRUE(remove_if_same_file(folder_ / "f.txt", own));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "f.txt"));
}

TEST_F(ReserveInFolder, TheEmptyFileWebKitPutsInPlaceOfTheReservedOneIsRemovedByItsOwnIdentity) {
    FileIdentity reserved;
    ASSERT_EQ(reserve_in_folder(folder_, "g.txt", reserved), Reservation::taken);
    // WebKit writes a new empty file and renames it over the reserved one.
    write(".replacement", "");
    std::filesystem::rename(folder_ / ".replacement", folder_ / "g.txt");
    // After the rename the name points at a different file, so the reserved identity no longer
    // matches. empty_file_identity reads the new file's identity, which then allows its removal.
    EXPECT_FALSE(remove_if_same_file(folder_ / "g.txt", reserved));
    const auto replaced = empty_file_identity(folder_ / "g.txt");
    ASSERT_TRUE(replaced.has_value());
    EXPECT_NE(*replaced, reserved);
    EXPECT_TRUE(remove_if_same_file(folder_ / "g.txt", *replaced));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "g.txt"));
}

TEST_F(ReserveInFolder, OnlyARegularEmptyFileHasAnIdentityToRemoveBy) {
    write("empty", "");
    write("full", "data");
    std::filesystem::create_symlink(folder_ / "empty", folder_ / "link");
    std::filesystem::create_directory(folder_ / "folder");
    const struct {
        std::string name;
        bool has_identity;
    } cases[] = {{"empty", true}, {"full", false}, {"link", false}, {"folder", false}, {"missing", false}};
    for (const auto& item : cases) {
        EXPECT_EQ(empty_file_identity(folder_ / item.name).has_value(), item.has_identity) << item.name;
    }
}

}  // namespace
}  // namespace velmo::shell::gtk
