/*
 * Tests make_private_folder on missing, existing, linked and unusable paths under several umasks.
 * It returns nullopt on success, or "path: system text (os error N)" on failure. On success the
 * folder's group and other bits are cleared and a folder it creates ends 0700, while parents it
 * creates follow the umask. Scratch sets the umask and gives each test a fresh root, and
 * Case::before shapes that root. Modes are compared in octal through mode_of.
 */
#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace velmo::platform {
namespace {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with everything in it at the end, and
// the process umask set for the test's length.
class Scratch {
public:
    // The umask is set in the initializer, before mkdtemp, and restored in the destructor. The
    // root is then opened to 0755 so the final root check does not depend on mkdtemp's 0700.
    explicit Scratch(mode_t umask_value) : previous_umask_(umask(umask_value)) {
        std::string pattern = (fs::temp_directory_path() / "velmo-private-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        chmod(root_.c_str(), 0755);
    }
    ~Scratch() {
        umask(previous_umask_);
        std::error_code ignored;
        // Owner bits go back on first so folders left 0555 or 0500 can be emptied and removed.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& root() const { return root_; }

private:
    mode_t previous_umask_;
    fs::path root_;
};

mode_t mode_of(const fs::path& path) {
    struct stat status {};
    // (mode_t)-1 is never an expected mode, so a missing path fails the comparison. 07777 keeps
    // permission, setuid, setgid and sticky bits and drops the file type.
    if (stat(path.c_str(), &status) != 0) return static_cast<mode_t>(-1);
    return status.st_mode & 07777;
}

void make_folder(const fs::path& path, mode_t mode) {
    fs::create_directories(path);
    // chmod after creation makes the mode exact whatever the umask is.
    chmod(path.c_str(), mode);
}

void write_file(const fs::path& path, mode_t mode) {
    std::ofstream(path) << "stored";
    chmod(path.c_str(), mode);
}

struct Case {
    const char* name;
    mode_t umask_value;
    // Prepares the scratch folder; the folder made private is root/"a"/"folder".
    std::function<void(const fs::path& root)> before;
    mode_t folder_mode;  // expected afterwards
    mode_t parent_mode;  // root/"a" afterwards
};

// Lets gtest print a Case, which holds a std::function, by its name alone.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MakePrivateFolder : public testing::TestWithParam<Case> {};

TEST_P(MakePrivateFolder, LeavesTheFolderOwnerOnlyAndItsParentAsItWas) {
    const Case& c = GetParam();
    const Scratch scratch(c.umask_value);
    const fs::path parent = scratch.root() / "a";
    const fs::path folder = parent / "folder";
    c.before(scratch.root());
    EXPECT_EQ(make_private_folder(folder), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(mode_of(folder), c.folder_mode) << std::oct << mode_of(folder);
    EXPECT_EQ(mode_of(parent), c.parent_mode) << std::oct << mode_of(parent);
    // The root sits above the parent and must stay 0755 in every case.
    EXPECT_EQ(mode_of(scratch.root()), 0755U);
}

// Worked cases: under umask 022 a created parent is 0755, and under 077 it is 0700. Under 0277,
// which takes the owner's write bit, the folder still ends 0700. An existing 0555 folder becomes
// 0500: group and other bits are cleared, but owner bits are not added.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakePrivateFolder,
    testing::Values(
        Case{"MissingWithItsParent", 022, [](const fs::path&) {}, 0700, 0755},
        Case{"MissingUnderAPrivateUmask", 077, [](const fs::path&) {}, 0700, 0700},
        Case{"MissingUnderAnUmaskThatTakesOwnerBits", 0277,
             [](const fs::path& root) { make_folder(root / "a", 0755); }, 0700, 0755},
        Case{"LeftOpenByAnEarlierRun", 022, [](const fs::path& root) { make_folder(root / "a" / "folder", 0755); },
             0700, 0755},
        Case{"WritableByAll", 022, [](const fs::path& root) { make_folder(root / "a" / "folder", 0777); }, 0700,
             0755},
        Case{"AlreadyPrivate", 022, [](const fs::path& root) { make_folder(root / "a" / "folder", 0700); }, 0700,
             0755},
        Case{"OwnerBitsTheUserTookAwayStayAway", 022,
             [](const fs::path& root) { make_folder(root / "a" / "folder", 0555); }, 0500, 0755},
        Case{"ParentOpenToAllIsLeftSo", 022, [](const fs::path& root) { make_folder(root / "a", 0777); }, 0700,
             0777}),
    [](const testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

TEST(MakePrivateFolder, LeavesWhatIsInsideAsItWas) {
    const Scratch scratch(022);
    const fs::path folder = scratch.root() / "folder";
    make_folder(folder / "inner", 0755);
    write_file(folder / "stored.sqlite", 0644);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(make_private_folder(folder), std::nullopt);
    EXPECT_EQ(mode_of(folder), 0700U);
    // Only the folder itself changes; nothing inside is visited.
    EXPECT_EQ(mode_of(folder / "inner"), 0755U);
    EXPECT_EQ(mode_of(folder / "stored.sqlite"), 0644U);
}

TEST(MakePrivateFolder, FollowsASymbolicLinkToTheFolder) {
    const Scratch scratch(022);
    make_folder(scratch.root() / "real", 0755);
    fs::create_directory_symlink(scratch.root() / "real", scratch.root() / "link");
    // The link is followed, so the mode change lands on the real directory.
    EXPECT_EQ(make_private_folder(scratch.root() / "link"), std::nullopt);
    EXPECT_EQ(mode_of(scratch.root() / "real"), 0700U);
}

TEST(MakePrivateFolder, SaysWhyWhenTheNameIsAFile) {
    const Scratch scratch(022);
    write_file(scratch.root() / "taken", 0644);
    EXPECT_EQ(make_private_folder(scratch.root() / "taken"),
              (scratch.root() / "taken").string() + ": Not a directory (os error 20)");
    EXPECT_EQ(mode_of(scratch.root() / "taken"), 0644U);
}

TEST(MakePrivateFolder, SaysWhyWhenAParentIsAFile) {
    const Scratch scratch(022);
    write_file(scratch.root() / "file", 0644);
    const auto reason = make_private_folder(scratch.root() / "file" / "sub" / "folder");
    ASSERT_TRUE(reason.has_value());
    // The reason names the first path that could not be created, root/file/sub, not the folder
    // asked for.
    EXPECT_TRUE(reason->starts_with((scratch.root() / "file" / "sub").string() + ": ")) << *reason;
    EXPECT_TRUE(reason->ends_with("(os error 20)")) << *reason;
}

TEST(MakePrivateFolder, SaysWhyWhenTheParentCannotBeWritten) {
    // The superuser ignores the 0555 mode, so the refusal this test expects would not happen.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
    const Scratch scratch(022);
    make_folder(scratch.root() / "locked", 0555);
    EXPECT_EQ(make_private_folder(scratch.root() / "locked" / "folder"),
              (scratch.root() / "locked" / "folder").string() + ": Permission denied (os error 13)");
}

}  // namespace
}  // namespace velmo::platform
