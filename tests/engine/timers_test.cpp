/*
 * Checks one-shot and repeating timers by stepping the engine in frames of 1000/60 ms, as a timer
 * can fire no earlier than the first frame at or after its due time. Each timer is bound to an
 * owner and also has an id for cancelling. A last test checks the wall clock of the headless
 * platform.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class TimersTest : public EngineFixture {};

TEST_F(TimersTest, FiresOnTheFirstFrameItsDelayHasPassedAndOnlyOnce) {
  std::vector<double> firedAt;
  engine().timers().after(
      100, [&] { firedAt.push_back(engine().nowMs()); }, testOwner());
  // Waits ten times the delay, so a second firing would show.
  waitMs(1000);
  ASSERT_EQ(firedAt.size(), 1u);
  // 100 ms is 6 frames of 16.67 ms: frame 6 lands on exactly 100.
  EXPECT_NEAR(firedAt[0], 100.0, 0.01);
}

TEST_F(TimersTest, DueTimersFireOldestDueFirstAndNewOnesWaitForTheNextFrame) {
  std::vector<std::string> order;
  engine().timers().after(
      30, [&] { order.push_back("b"); }, testOwner());
  engine().timers().after(
      20,
      [&] {
        order.push_back("a");
        engine().timers().after(
            0, [&] { order.push_back("added"); }, testOwner());
      },
      testOwner());
  // The timer due at 20 ms was added after the one due at 30 ms, so "a" before "b" shows that due
  // time decides, not the order of adding.
  frames(2);  // 33 ms: both due in one frame
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "added"}));
}

TEST_F(TimersTest, CancelledOrOrphanedTimersNeverFire) {
  int fired = 0;
  engine::TimerId cancelled = engine().timers().after(
      50, [&] { ++fired; }, testOwner());
  auto owner = std::make_unique<engine::Lifetime>();
  engine().timers().after(
      50, [&] { ++fired; }, *owner);
  engine::Lifetime resetOwner;
  engine().timers().after(
      50, [&] { ++fired; }, resetOwner);

  engine().timers().cancel(cancelled);
  owner.reset();
  // This resets the Lifetime in place, while the line before destroys one through its unique_ptr;
  // both must drop their timers.
  resetOwner.reset();
  EXPECT_FALSE(engine().timers().isPending(cancelled));
  waitMs(200);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(engine().timers().pendingCount(), 0u);
}

TEST_F(TimersTest, RepeatingTimerRunsItsCountAtMostOncePerFrame) {
  int fired = 0;
  engine().timers().every(
      5, 3, [&] { ++fired; }, testOwner());  // shorter than a frame
  // Three 5 ms periods fit into this 16.67 ms frame, yet one call is made; the remaining two come
  // on later frames.
  frames(1);
  EXPECT_EQ(fired, 1);
  frames(5);
  EXPECT_EQ(fired, 3);

  int forever = 0;
  engine::TimerId id = engine().timers().every(
      100, 0, [&] { ++forever; }, testOwner());
  waitMs(1000);
  // A count of 0 repeats without end: 1000 / 100 gives 10 calls, and the cancel holds it there.
  EXPECT_EQ(forever, 10);
  engine().timers().cancel(id);
  waitMs(500);
  EXPECT_EQ(forever, 10);
}

TEST_F(TimersTest, ATimerMayCancelAnotherDueInTheSameFrame) {
  int fired = 0;
  // Captured by reference because the first callback is built before the second timer has an id.
  // Both are due on the first frame, and the one due at 10 ms runs first.
  engine::TimerId second = 0;
  engine().timers().after(
      10, [&] { engine().timers().cancel(second); }, testOwner());
  second = engine().timers().after(
      15, [&] { ++fired; }, testOwner());
  frames(3);
  EXPECT_EQ(fired, 0);
}

TEST(WallClockTest, HeadlessWallClockFollowsVirtualTimeInWholeSeconds) {
  engine::HeadlessPlatform platform(testing_support::deviceWithScreen(1024, 768), 500);
  EXPECT_EQ(platform.wallClockSeconds(0), 500);
  EXPECT_EQ(platform.wallClockSeconds(999.9), 500);
  // The argument is in milliseconds and part seconds are dropped: 62500 ms is 62.5 s, so 500 + 62
  // = 562.
  EXPECT_EQ(platform.wallClockSeconds(1000), 501);
  EXPECT_EQ(platform.wallClockSeconds(62500), 562);
}

}  // namespace
