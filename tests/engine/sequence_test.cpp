/*
 * Builds chains of calls, tweens, waits and custom steps and checks when each step runs and what
 * ends a chain. Building a Sequence runs nothing; start() hands it the tweens and timers that
 * drive it and an owner whose life bounds it, and returns a handle to query or cancel it. Two
 * tests step their own clock through frame() so that frame lengths are exact; the others let the
 * fixture's engine run. Many callbacks capture locals by reference, so that values are read when a
 * step is reached and not when the chain is built.
 */
#include "engine/anim/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace {

using engine::Property;
using engine::Sequence;
using engine::SequenceStep;
using testing_support::EngineFixture;

class SequenceTest : public EngineFixture {
 protected:
  // Timers and tweens of their own, stepped in the engine's frame order on frames of any length.
  engine::Timers timers;
  engine::Tweens tweens;
  double now = 0;
  // Moves the clock first and gives both the same absolute time, so a step handed over between
  // tweens and timers sees one clock.
  void frame(double frameMs) {
    now += frameMs;
    timers.advance(now);
    tweens.advance(now);
  }
};

TEST_F(SequenceTest, StepsRunInOrderAndEachTweenCountsFromTheEndOfTheOneBefore) {
  struct Case {
    const char* name;
    double frameMs;
    // At 30 ms frames the first tween is due at 40 but ends on the 60 ms frame; the next frame is
    // at 90, so the second has run 90 - 40 = 50 of its 60 ms. Counted from 60 it would have run
    // only 30.
    float xAfterHandOver;  // x on the frame that follows the hand-over between the tweens
    double endsAt;         // the frame on which the last step ran
  };
  // A 40 ms tween to 10, then a 60 ms tween to 20, then a call: 100 ms on the steps' clock.
  const Case cases[] = {
      {"30 ms frames", 30, 10 + 10 * 50 / 60.0f, 120},
      {"60 frames a second", 1000.0 / 60, 10 + 10 * (1000 / 15.0f - 40) / 60, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh objects put both clocks back to zero along with now; otherwise the second case would
    // start at the time the first one ended.
    tweens = engine::Tweens();
    timers = engine::Timers();
    now = 0;
    auto rect = display().newRect(nullptr, 0, 0, 10, 10);
    std::vector<std::string> ran;
    double endedAt = -1;
    Sequence()
        .call([&] { ran.push_back("first call"); })
        .tween(rect, {{Property::X, 10}}, {.time = 40, .onComplete = [&] { ran.push_back("tween's own completion"); }})
        .call([&] { ran.push_back("after the tween"); })
        .tween(rect, {{Property::X, 20}}, {.time = 60})
        .call([&] {
          ran.push_back("last");
          endedAt = now;
        })
        .start(tweens, timers, testOwner());
    EXPECT_EQ(ran, std::vector<std::string>{"first call"}) << "a call at the head runs as the sequence starts";
    while (ran.size() < 3 && now < 1000) frame(c.frameMs);
    // The loop above stops on the very frame of the hand-over, so this is the first frame on which
    // the second tween's start time can be seen.
    frame(c.frameMs);
    EXPECT_NEAR(rect->x, c.xAfterHandOver, 1e-4) << "the second tween counts from 40 ms";
    while (endedAt < 0 && now < 1000) frame(c.frameMs);
    EXPECT_EQ(ran, (std::vector<std::string>{"first call", "tween's own completion", "after the tween", "last"}));
    EXPECT_NEAR(endedAt, c.endsAt, 1e-6);
    EXPECT_EQ(rect->x, 20);
  }
}

TEST_F(SequenceTest, AWaitCountsFromTheFrameThatReachesItAsATimerDoes) {
  auto rect = display().newRect(nullptr, 0, 0, 10, 10);
  double waitedTill = -1;
  double delay = 10;
  Sequence()
      .tween(rect, {{Property::X, 10}}, {.time = 40})
      .wait([&] { return delay; })  // read when reached
      .call([&] { waitedTill = now; })
      .start(tweens, timers, testOwner());
  // Changed after start(): had the wait read 10 at the start, it would be over by the 90 ms frame
  // and the check there would fail.
  delay = 40;
  frame(30);
  frame(30);  // the tween ends (at 40 ms) on this frame, which starts the wait
  frame(30);
  // This is the 90 ms frame. A wait counted from the tween's end at 40 ms would be due at 80 and
  // would have fired already; counted from 60 it is due at 100 and fires at 120.
  EXPECT_LT(waitedTill, 0);
  frame(30);
  EXPECT_EQ(waitedTill, 120) << "40 ms after the 60 ms frame";
}

TEST_F(SequenceTest, TogetherRunsChainsSideBySideAndGoesOnWhenTheLastHasEnded) {
  auto a = display().newRect(nullptr, 0, 0, 10, 10);
  auto b = display().newRect(nullptr, 0, 0, 10, 10);
  std::vector<std::string> ran;
  // The branches last about 50 ms and 20 + 100 = 120 ms, and the third is empty: it must count as
  // ended at once, or the step after them would never run.
  engine::SequenceHandle handle =
      Sequence()
          .together({Sequence().tween(a, {{Property::X, 10}}, {.time = 50}).call([&] { ran.push_back("a"); }),
                     Sequence().wait(20).tween(b, {{Property::X, 10}}, {.time = 100}).call([&] { ran.push_back("b"); }),
                     Sequence()})
          .call([&] { ran.push_back("after both"); })
          .start(engine().tweens(), engine().timers(), testOwner());
  waitMs(10);
  EXPECT_GT(a->x, 0) << "the first chain starts at once";
  EXPECT_EQ(b->x, 0) << "the second is waiting";
  waitMs(60);
  // About 70 ms in, the first branch is done and the second is mid-tween, so "after both" must
  // still be absent.
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
  EXPECT_TRUE(handle.isRunning());
  waitMs(100);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "after both"}));
  EXPECT_FALSE(handle.isRunning()) << "a finished sequence is over";
}

TEST_F(SequenceTest, ACustomStepReadsWhatEarlierStepsMadeAndWaitsForItsCompletions) {
  engine::ObjectRef made;
  std::function<void()> external;
  bool last = false;
  Sequence()
      .call([&] { made = display().newRect(nullptr, 0, 0, 10, 10); })
      .step([&](SequenceStep& step) {
        // Reads made only when the step is reached; it is still null while the chain is being
        // built. The step ends when both this tween and the completion below have ended.
        step.tween(made, {{Property::Y, 30}}, {.time = 30});
        external = step.completion();
      })
      .call([&] { last = true; })
      .start(engine().tweens(), engine().timers(), testOwner());
  waitMs(100);
  EXPECT_EQ(made->y, 30);
  EXPECT_FALSE(last) << "the step still waits for the outside completion";
  std::function<void()> again = external;
  external();
  // No frame passes between the two lines: the completion itself carries the sequence on to its
  // next step.
  EXPECT_TRUE(last);
  again();  // a second call of one completion ends nothing more
}

TEST_F(SequenceTest, CancelOwnerGoneOrARemovedObjectStopsTheSequenceWithoutAnotherStep) {
  enum class Stop { Cancel, OwnerGone, ObjectRemoved, CompletionDropped };
  for (Stop stop : {Stop::Cancel, Stop::OwnerGone, Stop::ObjectRemoved, Stop::CompletionDropped}) {
    SCOPED_TRACE(static_cast<int>(stop));
    auto rect = display().newRect(nullptr, 0, 0, 10, 10);
    auto other = display().newRect(nullptr, 0, 0, 10, 10);
    engine::Lifetime owner;
    // Counts two different calls: the one inside the waiting branch and the one after all
    // branches. A 1 at the end means that the branch finished but the sequence did not go on, a 2
    // would mean that it did.
    int after = 0;
    engine::SequenceHandle handle =
        Sequence()
            .together({Sequence().tween(rect, {{Property::X, 100}}, {.time = 100}),
                       Sequence().wait(200).call([&] { ++after; }),
                       Sequence().step([&](SequenceStep& step) {
                         // When not called, this last copy of the completion is destroyed as the
                         // step returns. The step can then never end, and the sequence must stop
                         // there instead of counting as running for good.
                         std::function<void()> done = step.completion();
                         if (stop != Stop::CompletionDropped) done();
                       })})
            .call([&] { ++after; })
            .tween(other, {{Property::X, 10}}, {.time = 10})
            .start(engine().tweens(), engine().timers(), owner);
    waitMs(50);
    const float halfway = rect->x;
    ASSERT_GT(halfway, 0);
    if (stop == Stop::Cancel) handle.cancel();
    if (stop == Stop::OwnerGone) owner.reset();
    if (stop == Stop::ObjectRemoved) rect->removeSelf();
    // Cancelling and losing the owner end the whole sequence at once. In the other two cases the
    // waiting branch still has time to run, so the handle is checked only after the 300 ms below.
    if (stop == Stop::Cancel || stop == Stop::OwnerGone) {
      EXPECT_FALSE(handle.isRunning());
    }
    waitMs(300);
    EXPECT_EQ(other->x, 0) << "no step after the stop";
    if (stop == Stop::Cancel) {
      EXPECT_EQ(rect->x, halfway) << "a cancelled tween stands still";
      EXPECT_EQ(after, 0) << "nor does its wait fire";
    } else {
      EXPECT_EQ(after, stop == Stop::ObjectRemoved || stop == Stop::CompletionDropped ? 1 : 0)
          << "the other branches go on while the owner lives";
    }
    EXPECT_FALSE(handle.isRunning());
    // No way of stopping may leave a wait's timer behind in the engine.
    EXPECT_EQ(engine().timers().pendingCount(), 0u);
  }
}

TEST_F(SequenceTest, OnlyIfGoesOnWhileItsConditionHoldsWhenReached) {
  for (bool holds : {true, false}) {
    // Starts as the opposite of the wanted value and is switched during the 10 ms wait, so a
    // condition read too early gives the wrong result in both rounds.
    bool condition = !holds;
    bool ran = false;
    Sequence()
        .wait(10)
        .onlyIf([&] { return condition; })
        .call([&] { ran = true; })
        .start(engine().tweens(), engine().timers(), testOwner());
    condition = holds;  // read when reached, not when built
    waitMs(50);
    EXPECT_EQ(ran, holds);
  }
}

}  // namespace
