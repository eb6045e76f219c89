/*
 * Checks join_runtime_folder, which joins a folder and a path with the separator it is given. It
 * adds no second separator after a folder that already ends in one, and returns an absolute path
 * unchanged. It also checks debug_quoted, which wraps text in double quotes and escapes backslash,
 * quote, NUL and control characters while leaving UTF-8 bytes alone.
 */
#include "shell/loop/fixed_runtime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmo::shell {
namespace {

struct JoinCase {
    const char* name;
    std::string folder;
    std::string path;
    std::string separator;
    std::string expected;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

class JoinRuntimeFolder : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinRuntimeFolder, Joins) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(join_runtime_folder(c.folder, c.path, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRuntimeFolder,
    testing::Values(JoinCase{"WindowsOneFolder", "C:\\Velmo", "runtime", "\\", "C:\\Velmo\\runtime"},
                    JoinCase{"LinuxOneFolder", "/opt/velmo", "runtime", "/", "/opt/velmo/runtime"},
                    JoinCase{"FolderEndingInSeparator", "/", "runtime", "/", "/runtime"},
                    JoinCase{"AbsolutePathStandsAlone", "/opt/velmo", "/srv/runtime", "/", "/srv/runtime"},
                    JoinCase{"NestedPath", "/opt/velmo", "rt/x64", "/", "/opt/velmo/rt/x64"}),
    [](const testing::TestParamInfo<JoinCase>& param_info) { return std::string(param_info.param.name); });

TEST(DebugQuoted, EscapesAsTheRuntimeDoes) {
    // Trace: C:\a b becomes "C:\\a b"; the backslash is doubled and the blank stays as it is.
    EXPECT_EQ(debug_quoted("C:\\a b"), "\"C:\\\\a b\"");
    EXPECT_EQ(debug_quoted(std::string("x\0y", 3)), "\"x\\0y\"");
    EXPECT_EQ(debug_quoted("q\"\t\n\r\x1b"), "\"q\\\"\\t\\n\\r\\u{1b}\"");
    EXPECT_EQ(debug_quoted("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
}

}  // namespace
}  // namespace velmo::shell
