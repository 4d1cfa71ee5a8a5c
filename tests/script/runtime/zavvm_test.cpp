// The machine's settings as made from the options: slot count and local table
// size within their bounds, letter values copied, no thread before the first
// reservation; the first reservation of a fresh machine is slot 0.
#include "script/runtime/zavvm.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/engine_flags.h"

namespace {

TEST(ZAVVM, SettingsAreKeptWithinTheirBounds) {
    struct Case {
        int slots, localVar;
        int expectedSlots, expectedLocalVar;
    } cases[] = {{2, 5, 4, 16}, {100, 1009, 32, 1009}, {4, 16, 4, 16}, {32, 17, 32, 17}, {0, 0, 4, 16}};
    std::array<std::int32_t, 26> values{};
    for (int i = 0; i < 26; ++i) values[std::size_t(i)] = i + 1;
    for (const Case& c : cases) {
        ZAVVM vm(nullptr, c.localVar, c.slots, 1024, 1024, 64, 0, 0, values.data(), false, false, false);
        EXPECT_EQ(vm.slotCount(), c.expectedSlots) << c.slots;
        EXPECT_EQ(vm.localVarSize(), c.expectedLocalVar) << c.localVar;
        EXPECT_EQ(vm.letterValues()[25], 26);
        EXPECT_EQ(vm.ActiveThreads(), 0);
        EXPECT_EQ(vm.thread(0), nullptr);
    }
}

TEST(ZAVVM, AFreshMachineClearsTheStopFlagsAndFirstReservesSlotZero) {
    user_want_stop = true;
    user_emergency_stop = true;
    ZAVVM vm(nullptr, 16, 4, 1024, 1024, 64, 0, 0, nullptr, false, false, true);
    EXPECT_FALSE(user_want_stop.load());
    EXPECT_FALSE(user_emergency_stop.load());
    EXPECT_TRUE(dump_flag.load());
    dump_flag = false;
    EXPECT_EQ(vm.ReserveThread(0), 0);
    EXPECT_NE(vm.thread(0), nullptr);
    EXPECT_EQ(vm.ReserveThread(0), 1);  // slot 0 is reserved, not free
    // Reserved threads that never start count as active until the machine ends them.
    EXPECT_EQ(vm.ActiveThreads(), 2);
    EXPECT_EQ(vm.FinishAllThreads(), 4);
    EXPECT_EQ(vm.ActiveThreads(), 0);
}

}  // namespace
