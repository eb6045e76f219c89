#include <gtest/gtest.h>

#include <string>

#include "platform/panic.h"
#include "shell/locked.h"
#include "shell/app/state_store.h"

namespace velmo::shell {
namespace {

struct Colour {
    std::string name;
};
struct Size {
    int value = 0;
};

TEST(StateStore, FirstValueOfATypeWins) {
    StateStore store;
    EXPECT_TRUE(store.manage(Colour{"red"}));
    EXPECT_FALSE(store.manage(Colour{"blue"}));
    EXPECT_TRUE(store.manage(Size{3}));
    ASSERT_NE(store.get<Colour>(), nullptr);
    EXPECT_EQ(store.get<Colour>()->name, "red");
    EXPECT_EQ(store.get<Size>()->value, 3);
    EXPECT_EQ(store.size(), 2U);
}

TEST(StateStore, MissingTypeGivesNull) {
    StateStore store;
    EXPECT_EQ(store.get<Size>(), nullptr);
}

TEST(Locked, APanicInsideTheSectionPoisonsTheLock) {
    Locked<int> value(1);
    EXPECT_THROW(value.with([](int& v) {
        v = 2;
        platform::panic("half done", platform::PanicLocation{"test", 1, 1});
    }),
                 platform::Panic);
    EXPECT_TRUE(value.poisoned());
    try {
        value.with([](int& v) { return v; });
        FAIL() << "a poisoned lock handed its value out";
    } catch (const platform::Panic& failure) {
        EXPECT_NE(failure.message.find("PoisonError"), std::string::npos);
    }
}

TEST(Locked, SectionsReturnTheirResult) {
    Locked<int> value(41);
    EXPECT_EQ(value.with([](int& v) { return ++v; }), 42);
    EXPECT_FALSE(value.poisoned());
}

}  // namespace
}  // namespace velmo::shell
