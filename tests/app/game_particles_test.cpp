/*
 * Fires star bursts into a display group and steps the engine frame by frame, checking how the
 * stars move and when a burst is dropped. Both tests go through burst(), which asks for ten stars
 * of 32 by 32 per call, so live counts are expected to move in tens. Time advances only through
 * frames().
 */
#include <gtest/gtest.h>

#include "app/game/particles.h"
#include "tests/support/engine_fixture.h"

namespace {

using flindle::Particles;

class ParticlesTest : public testing_support::EngineFixture {
 protected:
  engine::GroupRef explosions = display().newGroup();
  // Made after explosions, so it starts out in front of it; without it, the check that a burst
  // brings its group to the front would pass with nothing moved.
  engine::GroupRef above = display().newGroup();
  Particles particles{engine()};
  void burst(float x, float y) {
    particles.newEmitter(explosions, "fireworks", "Images/star.png", 32, 32, 10, x, y, {-4, 4, -16, 6}, 255, 129, 0);
  }
};

TEST_F(ParticlesTest, ABurstThrowsTintedStarsThatFallUnderGravity) {
  burst(100, 200);
  ASSERT_EQ(particles.liveCount(), 10u);
  ASSERT_EQ(explosions->numChildren(), 10u);
  EXPECT_EQ(display().root().children().back(), explosions) << "the burst's group comes to the front";
  std::vector<engine::Point> before;
  std::vector<float> rotations;
  for (const auto& star : explosions->children()) {
    EXPECT_EQ(star->x, 100);
    EXPECT_EQ(star->y, 200);
    EXPECT_EQ(star->width(), 32);
    EXPECT_NEAR(star->tint.g, 129 / 255.0, 1e-6);
    EXPECT_GE(star->rotation, 0);
    EXPECT_LT(star->rotation, 360);
    before.push_back({star->x, star->y});
    rotations.push_back(star->rotation);
  }
  frames(1);
  frames(1);
  for (size_t i = 0; i < explosions->numChildren(); ++i) {
    const auto& star = explosions->child(i);
    // Sideways speed is constant, so half the distance over two frames is vx: a star that went
    // from 100 to 106 has vx 3.
    float vx = (star->x - before[i].x) / 2;
    EXPECT_GE(vx, -4);
    EXPECT_LT(vx, 4);
    // Two frames: y moves by (vy + 0.5) + (vy + 1).
    float vy = ((star->y - before[i].y) - 1.5f) / 2;
    EXPECT_GE(vy, -16.001f);
    EXPECT_LT(vy, 6.001f);
    EXPECT_NEAR(star->rotation, rotations[i] + 6, 1e-3);
  }
}

TEST_F(ParticlesTest, EachEmissionLeavesWholeOnceItsFirstStarIsFarBelowAndTheUpdateThenStops) {
  burst(100, 200);
  frames(20);
  burst(300, 200);
  EXPECT_EQ(particles.emissions(), 2);
  EXPECT_EQ(particles.liveCount(), 20u);
  int firstGone = 0, secondGone = 0;
  // The loop ends when the second burst is gone. If stars stay, the cap of 400 frames ends it,
  // secondGone remains 0 and the assertions below fail.
  for (int frame = 1; frame <= 400 && !secondGone; ++frame) {
    frames(1);
    if (!firstGone && particles.liveCount() == 10) firstGone = frame;
    if (particles.liveCount() == 0) secondGone = frame;
    ASSERT_NE(particles.liveCount() % 10, 5u);
  }
  ASSERT_GT(firstGone, 0);
  ASSERT_GT(secondGone, firstGone);
  // The second burst was fired 20 frames after the first, so it should leave about 20 frames
  // later; the margin of 12 allows for stars that start at different speeds.
  EXPECT_NEAR(secondGone - firstGone, 20, 12) << "the second burst lives about as long as the first";
  EXPECT_EQ(explosions->numChildren(), 0u);
  EXPECT_FALSE(particles.isUpdating());
  EXPECT_EQ(engine().frameListeners().count(), 0u);
  burst(0, 0);
  EXPECT_TRUE(particles.isUpdating()) << "a new burst starts the update again";
}

}  // namespace
