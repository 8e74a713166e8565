#include <gtest/gtest.h>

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
  EXPECT_FLOAT_EQ(engine::ease(Easing::OutExpo, 0, 0, 3, 4), 7) << "a zero duration jumps to the end";
}

TEST_F(TweensTest, LandsOnEveryEndValueAndCompletesOnce) {
  auto image = display().newRect(nullptr, 0, 0, 10, 10);
  int completions = 0;
  engine().tweens().to(image,
                       {{Property::X, 100}, {Property::Y, -50}, {Property::Alpha, 0.25f}, {Property::Rotation, 90},
                        {Property::XScale, 2}, {Property::YScale, 3}, {Property::Width, 40}, {Property::Height, 20}},
                       {.time = 250, .easing = Easing::OutExpo, .onComplete = [&] { ++completions; }});
  waitMs(100);
  EXPECT_GT(image->x, 0);
  EXPECT_LT(image->x, 100);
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
                                                                             rect->removeSelf();
                                                                           }});
                                                   }});
  waitMs(250);
  EXPECT_TRUE(secondDone);
  EXPECT_EQ(rect->y, 10);
  EXPECT_TRUE(rect->isRemoved());
}

TEST_F(TweensTest, FrameListenersRunEveryFrameWithTheFrameTimeUntilRemovedOrOrphaned) {
  std::vector<double> times;
  engine::ListenerId id = engine().frameListeners().add([&](double ms) { times.push_back(ms); }, testOwner());
  auto rect = display().newRect(nullptr, 0, 0, 10, 10);
  int owned = 0;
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
