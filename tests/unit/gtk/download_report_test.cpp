/*
 * Tests two pieces of download reporting. incomplete_body_reason compares the bytes received with
 * the length the server announced. DownloadReport turns the events of one download into a single
 * log line. Each Step wraps one DownloadReport call and returns the line it writes, if any. A case
 * runs its steps in order and expects exactly one line in all and a report that has ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend/gtk/download_report.h"

namespace velmo::shell::gtk {
namespace {

TEST(IncompleteBodyReason, TableOfBodies) {
    // Only an unencoded body is checked: an empty or "identity" encoding, which is matched after
    // trimming and ignoring case, while "identityx" does not match. Sending more bytes than
    // announced is reported too. An announced length of 0 gives no reason.
    const struct {
        std::uint64_t received;
        std::uint64_t announced;
        std::string content_encoding;
        std::optional<std::string> reason;
    } cases[] = {
        {1000, 1000, "", std::nullopt},
        {1000, 1000000, "", "its server announced 1000000 bytes and sent 1000"},
        {0, 10, "", "its server announced 10 bytes and sent 0"},
        {20, 10, "", "its server announced 10 bytes and sent 20"},
        {1000, 1000000, "identity", "its server announced 1000000 bytes and sent 1000"},
        {1000, 1000000, " Identity ", "its server announced 1000000 bytes and sent 1000"},
        // Nothing announced (a chunked body, a body read to the connection's end).
        {1000, 0, "", std::nullopt},
        // An encoded body: the announced length is that of the encoded bytes.
        {5000, 1000, "gzip", std::nullopt},
        {500, 1000, "br", std::nullopt},
        {500, 1000, "identityx", std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(incomplete_body_reason(item.received, item.announced, item.content_encoding), item.reason)
            << item.received << " of " << item.announced << " (" << item.content_encoding << ")";
    }
}

// Each ending a download can meet, in the order the program sees them.
using Step = std::function<std::optional<std::string>(DownloadReport&)>;

// named only records the path and writes nothing, so this step never adds a line.
const Step kNamed = [](DownloadReport& report) {
    report.named("/home/user/Downloads/report.txt");
    return std::optional<std::string>();
};
const Step kSaved = [](DownloadReport& report) { return report.saved(); };
const Step kFailed = [](DownloadReport& report) { return report.failed("Connection refused"); };
const Step kRefused = [](DownloadReport& report) { return report.refused("/home/user/Downloads"); };
const Step kProgramEnded = [](DownloadReport& report) { return report.program_ended(); };

// The first ending event writes the line and any later event writes nothing: a failure after a
// refusal, saved after a failure, program_ended after saved. A download that was named gets "is
// kept: path" wording; one that was not gets "was saved". Saved without a name counts as a
// failure.
TEST(DownloadReport, EveryDownloadWritesExactlyOneLine) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::string line;
    } cases[] = {
        {"saved", {kNamed, kSaved}, "saved a download as /home/user/Downloads/report.txt"},
        {"failed after its name", {kNamed, kFailed, kSaved},
         "a download failed (Connection refused); nothing of it is kept: /home/user/Downloads/report.txt"},
        {"failed before its name", {kFailed, kSaved},
         "a download failed before it was given a name (Connection refused); nothing of it was saved"},
        {"refused, then cancelled by the program", {kRefused, kFailed, kSaved},
         "a download was refused: no free name in /home/user/Downloads"},
        {"running when the program ends", {kNamed, kProgramEnded},
         "a download was still running when the program ended; nothing of it is kept: "
         "/home/user/Downloads/report.txt"},
        {"starting when the program ends", {kProgramEnded, kFailed},
         "a download was still starting when the program ended; nothing of it was saved"},
        {"finished before it had a name", {kSaved},
         "a download failed before it was given a name (it was never given a name); nothing of it was saved"},
        {"saved, then the program ends", {kNamed, kSaved, kProgramEnded},
         "saved a download as /home/user/Downloads/report.txt"},
    };
    for (const auto& item : cases) {
        DownloadReport report;
        std::vector<std::string> lines;
        for (const Step& step : item.steps) {
            if (auto line = step(report)) lines.push_back(*line);
        }
        EXPECT_EQ(lines, std::vector<std::string>{item.line}) << item.what;
        EXPECT_TRUE(report.ended()) << item.what;
    }
}

// Naming alone does not end a report.
TEST(DownloadReport, AReportThatHasNotEndedWritesNothing) {
    DownloadReport report;
    report.named("/tmp/a");
    EXPECT_FALSE(report.ended());
}

}  // namespace
}  // namespace velmo::shell::gtk
