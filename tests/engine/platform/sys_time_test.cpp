/*
 * Checks the tick count and the millisecond time, first on a fake clock moved by hand and then on
 * the real one.
 */
#include "engine/platform/sys_time.h"

#include <gtest/gtest.h>

#include "engine/platform/sys_time_testing.h"

namespace {

class FakeClock : public ::testing::Test {
 protected:
  // Runs after a failed test too, so a fake clock is not left on for RealClock.
  void TearDown() override { sysFakeClockDisable(); }
};

TEST_F(FakeClock, TickWrapsLikeTheSystemTickCountAndDifferencesStayRight) {
  // This is 16 ticks before the 32-bit wrap: 32 more land on 16, and the unsigned subtraction
  // still gives 32.
  sysFakeClockEnable(0xFFFFFFF0u);
  const uint32_t before = sysGetTickCount();
  sysFakeClockAdvance(0x20);
  EXPECT_EQ(sysGetTickCount(), 0x10u);
  EXPECT_EQ(sysGetTickCount() - before, 0x20u);
  EXPECT_DOUBLE_EQ(sysGetTimeMs(), 16.0);
}

TEST_F(FakeClock, SleepAdvancesTheFakeClockInsteadOfWaiting) {
  sysFakeClockEnable(1000);
  sysSleep(100);
  EXPECT_EQ(sysGetTickCount(), 1100u);
  sysFakeClockSet(5);
  EXPECT_EQ(sysGetTickCount(), 5u);
  EXPECT_TRUE(sysFakeClockActive());
  sysFakeClockDisable();
  EXPECT_FALSE(sysFakeClockActive());
}

TEST(RealClock, MovesForwardAndSleepWaitsAtLeastItsTime) {
  const uint32_t tick = sysGetTickCount();
  const double start = sysGetTimeMs();
  EXPECT_LE(static_cast<uint32_t>(static_cast<uint64_t>(start)) - tick, 1u) << "one clock, two units";
  sysSleep(15);
  EXPECT_GE(sysGetTimeMs() - start, 15.0);
  EXPECT_GE(sysGetTickCount() - tick, 15u);
}

}  // namespace
