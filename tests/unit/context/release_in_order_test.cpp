/*
 * Checks release_in_order and release_now with Probe, a move-only member that adds its name to a
 * shared log when it is destroyed. The log therefore shows the order in which members were
 * released and whether any was released twice. Record releases its members explicitly from its own
 * destructor, before the implicit member destructors run.
 */
#include "context/release_in_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmo::context {
namespace {

// A member that logs its release; a moved-from probe owns nothing.
class Probe {
public:
    Probe(std::vector<std::string>& log, std::string name) : log_(&log), name_(std::move(name)) {}
    // The moved-from probe loses its log pointer, so only the probe that was moved into writes to
    // the log.
    Probe(Probe&& other) noexcept : log_(std::exchange(other.log_, nullptr)), name_(std::move(other.name_)) {}
    Probe& operator=(Probe&&) = delete;
    ~Probe() {
        if (log_ != nullptr) log_->push_back(name_);
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Declared in one order, released in the same order, as ApplicationContext.
struct Record {
    Probe first;
    std::optional<Probe> second;
    std::optional<Probe> absent;
    Probe third;
    ~Record() { release_in_order(first, second, absent, third); }
};

// The test expects one entry per name, so members released early must not log again when the
// implicit destructors run afterwards. The absent optional adds nothing.
TEST(ReleaseInOrder, ReleasesEachMemberOnceInDeclarationOrder) {
    std::vector<std::string> log;
    { Record record{Probe(log, "first"), Probe(log, "second"), std::nullopt, Probe(log, "third")}; }
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ReleaseInOrder, LeavesOptionalMembersAbsent) {
    std::vector<std::string> log;
    std::optional<Probe> member(Probe(log, "member"));
    release_now(member);
    EXPECT_FALSE(member.has_value());
    EXPECT_EQ(log, (std::vector<std::string>{"member"}));
}

}  // namespace
}  // namespace velmo::context
