/*
 * Checks the easing curves, the tweens that move object properties along them, and the listeners
 * called on each frame. Most tests start tweens on the engine's own clock and look at the object
 * after a wait; the chaining tests drive a separate engine::Tweens by hand to choose the frame
 * times. Completions are counted or chained, since a tween must report its end once and stay
 * silent when it is cancelled or its object is removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/anim/easing.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Easing;
using engine::Property;
using testing_support::EngineFixture;

class TweensTest : public EngineFixture {};

TEST(EasingTest, CurvesStartAndLandExactlyAndShapeTheMiddle) {
  struct Case {
    Easing easing;
    float atHalf;  // from 0 to 100 over 1000 ms, value at 500 ms
  };
  for (const Case& c : {Case{Easing::Linear, 50.0f}, Case{Easing::InExpo, 3.025f}, Case{Easing::OutExpo, 96.97f}}) {
    EXPECT_FLOAT_EQ(engine::ease(c.easing, 0, 1000, 0, 100), 0);
    EXPECT_FLOAT_EQ(engine::ease(c.easing, 1000, 1000, 0, 100), 100);
    EXPECT_NEAR(engine::ease(c.easing, 500, 1000, 0, 100), c.atHalf, 0.05);
  }
  // The last two arguments are the start and the change, not the start and the end: 3 + 4 = 7.
  // With no duration there is no elapsed share to compute, so the end value is returned.
  EXPECT_FLOAT_EQ(engine::ease(Easing::OutExpo, 0, 0, 3, 4), 7) << "a zero duration jumps to the end";
}

TEST_F(TweensTest, LandsOnEveryEndValueAndCompletesOnce) {
  auto image = display().newRect(nullptr, 0, 0, 10, 10);
  int completions = 0;
  engine().tweens().to(image,
                       {{Property::X, 100},
                        {Property::Y, -50},
                        {Property::Alpha, 0.25f},
                        {Property::Rotation, 90},
                        {Property::XScale, 2},
                        {Property::YScale, 3},
                        {Property::Width, 40},
                        {Property::Height, 20}},
                       {.time = 250, .easing = Easing::OutExpo, .onComplete = [&] { ++completions; }});
  waitMs(100);
  EXPECT_GT(image->x, 0);
  EXPECT_LT(image->x, 100);
  // Brings the total to 500 ms, twice the duration, so a second completion would be counted. The
  // comparisons below are exact because the last step must set the end values themselves, not come
  // close to them.
  waitMs(400);
  EXPECT_EQ(image->x, 100);
  EXPECT_EQ(image->y, -50);
  EXPECT_EQ(image->alpha, 0.25f);
  EXPECT_EQ(image->rotation, 90);
  EXPECT_EQ(image->xScale, 2);
  EXPECT_EQ(image->yScale, 3);
  EXPECT_EQ(image->width(), 40);
  EXPECT_EQ(image->height(), 20);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine().tweens().runningCount(), 0u);
}

TEST_F(TweensTest, ADelayedTweenReadsItsStartWhenTheDelayEnds) {
  auto rect = display().newRect(nullptr, 0, 0, 10, 10);
  engine().tweens().to(rect, {{Property::X, 100}}, {.time = 100, .delay = 200});
  waitMs(100);
  rect->x = 50;  // moved by someone else during the delay
  waitMs(150);   // 50 ms into the tween
  // Halfway from 50 to 100 is 75. Had the start been read when the tween was created, x would be
  // at 50 here.
  EXPECT_NEAR(rect->x, 75, 1.0);
}

TEST_F(TweensTest, CancelledTweensAndTweensOfRemovedObjectsStopWithoutCompleting) {
  auto kept = display().newRect(nullptr, 0, 0, 10, 10);
  auto removed = display().newRect(nullptr, 0, 0, 10, 10);
  auto group = display().newGroup();
  auto child = display().newRect(group.get(), 0, 0, 10, 10);
  int completions = 0;
  auto count = [&] { ++completions; };
  engine::TweenId cancelled = engine().tweens().to(kept, {{Property::X, 100}}, {.time = 100, .onComplete = count});
  engine().tweens().to(removed, {{Property::X, 100}}, {.time = 100, .onComplete = count});
  engine().tweens().to(child, {{Property::X, 100}}, {.time = 100, .onComplete = count});
  waitMs(50);
  // Taken after 50 ms of movement, so the later comparison shows that cancelling leaves the object
  // where it was, neither sent back nor moved to its end value.
  float frozen = kept->x;
  engine().tweens().cancel(cancelled);
  removed->removeSelf();
  group->removeSelf();  // children go with their group
  waitMs(200);
  EXPECT_EQ(kept->x, frozen);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine().tweens().to(removed, {{Property::X, 1}}), 0u) << "no tween starts on a removed object";
}

TEST_F(TweensTest, ACompletionCanChainTheNextStepAndRemoveItsOwnObject) {
  auto rect = display().newRect(nullptr, 0, 0, 10, 10);
  bool secondDone = false;
  engine().tweens().to(rect, {{Property::X, 10}}, {.time = 100, .onComplete = [&] {
                                                     engine().tweens().to(rect, {{Property::Y, 10}},
                                                                          {.time = 100, .onComplete = [&] {
                                                                             secondDone = true;
                                                                             // The object is removed from inside the completion
                                                                             // of its own tween. The local rect still holds it,
                                                                             // so y and isRemoved can be read afterwards.
                                                                             rect->removeSelf();
                                                                           }});
                                                   }});
  waitMs(250);
  EXPECT_TRUE(secondDone);
  EXPECT_EQ(rect->y, 10);
  EXPECT_TRUE(rect->isRemoved());
}

TEST_F(TweensTest, AChainedStepCountsFromTheEndOfTheStepBeforeNotFromTheFrameThatNoticedIt) {
  struct Case {
    const char* name;
    std::vector<double> steps;  // durations, each started by the completion of the one before
    double chainedDelay;        // delay of every step after the first
    double frameMs;
    double endsAt;  // when the last step ends on the engine clock
  };
  const Case cases[] = {
      {"40 then 40 ms at 60 frames a second", {40, 40}, 0, 1000.0 / 60, 80},
      {"three steps on 30 ms frames", {40, 40, 40}, 0, 30, 120},
      {"a chained delay counts from the end too", {40, 40}, 25, 30, 105},
      {"steps that end on frames lose nothing either way", {50, 100}, 0, 50, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate instance, because each case needs its own frame length. With 40 ms steps on 30 ms
    // frames, the first end is noticed at 60; counting on from there, three steps would finish at
    // 180 instead of 120.
    engine::Tweens tweens;
    auto rect = display().newRect(nullptr, 0, 0, 10, 10);
    double endedAt = -1;
    // A std::function, so that the completion can call start again for the next step. The index is
    // captured by value because the completion runs after this call has returned.
    std::function<void(size_t)> start = [&](size_t i) {
      tweens.to(rect, {{Property::X, 10.0f * static_cast<float>(i + 1)}},
                {.time = c.steps[i], .delay = i == 0 ? 0 : c.chainedDelay, .onComplete = [&, i] {
                   if (i + 1 < c.steps.size())
                     start(i + 1);
                   else
                     endedAt = tweens.now();
                 }});
    };
    // Sets the clock to 0 before the first tween, so its start time is known.
    tweens.advance(0);
    start(0);
    // The frame limit makes a chain that does not finish fail the check below with endedAt at -1,
    // rather than loop forever.
    for (int frame = 1; endedAt < 0 && frame < 100; ++frame) tweens.advance(frame * c.frameMs);
    // The first frame at or after the true end, as a tween lands on a frame.
    const double expected = std::ceil(c.endsAt / c.frameMs - 1e-9) * c.frameMs;
    // For 80 ms at 60 frames a second, 80 / 16.67 = 4.8 rounds up to frame 5, at 83.33 ms. The
    // 1e-9 keeps a quotient that should be whole, such as 120 / 30, from being rounded up a frame
    // too far.
    EXPECT_NEAR(endedAt, expected, 1e-6);
    EXPECT_EQ(rect->x, 10.0f * static_cast<float>(c.steps.size()));
  }
}

TEST_F(TweensTest, AChainedStepIsAlreadyUnderWayOnTheFrameAfterTheHandOver) {
  auto rect = display().newRect(nullptr, 0, 0, 10, 10);
  engine::Tweens tweens;
  tweens.advance(0);
  tweens.to(rect, {{Property::X, 10}}, {.time = 40, .onComplete = [&] {
                                          tweens.to(rect, {{Property::X, 20}}, {.time = 40});
                                        }});
  tweens.advance(50);
  EXPECT_EQ(rect->x, 10) << "the first step lands; the second moves from the next frame on";
  // Counted from the frame at 50 instead, the second step would be 10 ms old and x would be 12.5.
  tweens.advance(60);
  EXPECT_FLOAT_EQ(rect->x, 15) << "20 ms into the second step, which began at 40 ms";
}

TEST_F(TweensTest, FrameListenersRunEveryFrameWithTheFrameTimeUntilRemovedOrOrphaned) {
  std::vector<double> times;
  engine::ListenerId id = engine().frameListeners().add([&](double ms) { times.push_back(ms); }, testOwner());
  auto rect = display().newRect(nullptr, 0, 0, 10, 10);
  int owned = 0;
  // Bound to the object's own owner, so removing the rectangle ends this listener without a call
  // to remove; the other one is ended by its id.
  engine().frameListeners().add([&](double) { ++owned; }, rect->owner());
  frames(3);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 1000.0 / 60.0, 1e-9);
  engine().frameListeners().remove(id);
  rect->removeSelf();
  frames(3);
  EXPECT_EQ(times.size(), 3u);
  EXPECT_EQ(owned, 3);
  EXPECT_EQ(engine().frameListeners().count(), 0u);
}

}  // namespace
