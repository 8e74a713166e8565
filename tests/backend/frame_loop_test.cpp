// The loop both SDL windows run, turned by hand on a clock the test gives: input first, then as
// many 60 Hz steps as the time passed requires (a few at most after a stall), then a draw and a
// present only when something changed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/frame_loop.h"
#include "engine/backend/sdl/renderer.h"
#include "engine/display/rect.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Engine;
using engine::FrameLoop;

constexpr double kFrame = Engine::kFrameMs;

class FrameLoopTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr);
    renderer_ = std::make_unique<engine::Renderer>(sdl_, fonts_, engine().area(), surface_);
    square_ = display().newRect(nullptr, 100, 100, 20, 20);
    square_->setTouchListener([this](const engine::TouchEvent&) {
      touchedAtStep_.push_back(steps_);
      return true;
    });
    FrameLoop::Hooks hooks;
    hooks.afterEvents = [this] { afterEventsAtStep_.push_back(steps_); };
    hooks.stopped = [this] { return stopAfter_ >= 0 && steps_ >= stopAfter_; };
    hooks.present = [this] { ++presents_; };
    loop_ = std::make_unique<FrameLoop>(
        engine(), *renderer_,
        [this] {
          engine().step();
          ++steps_;
        },
        std::move(hooks), 1000);
  }
  void TearDown() override {
    loop_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  engine::FontLibrary fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<FrameLoop> loop_;
  std::shared_ptr<engine::Rect> square_;
  int steps_ = 0;
  int stopAfter_ = -1;
  int presents_ = 0;
  std::vector<int> touchedAtStep_, afterEventsAtStep_;
};

TEST_F(FrameLoopTest, StepsAsRealTimeRequiresCatchingUpOnlyAFewFramesAfterAStall) {
  struct Case {
    double advanceMs;
    int steps;
    std::uint64_t dropped;
  };
  // Owed time is carried from turn to turn; no case sits on a frame's edge.
  const Case cases[] = {
      {kFrame * 0.4, 0, 0},   // under a frame: nothing yet
      {kFrame * 0.7, 1, 0},   // the parts add up
      {kFrame * 2.5, 2, 0},   // six tenths left owed
      {kFrame * 0.5, 1, 0},
      {kFrame * 65, 5, 60},   // a second's stall: five frames played, the rest dropped
  };
  double now = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.advanceMs);
    now += c.advanceMs;
    const int before = steps_;
    const FrameLoop::Turn turn = loop_->turn(now);
    EXPECT_EQ(turn.steps, c.steps);
    EXPECT_EQ(steps_ - before, c.steps);
    EXPECT_EQ(turn.dropped, c.dropped);
    EXPECT_LT(loop_->pendingMs(), kFrame);
  }
}

TEST_F(FrameLoopTest, HeldOrRestartedTheTimeAwayIsNotPlayedAndAStoppedWindowStepsNoMore) {
  EXPECT_EQ(loop_->turn(1000 + kFrame * 3, false, true).steps, 0);
  EXPECT_EQ(loop_->pendingMs(), 0) << "held, no time piles up";
  EXPECT_EQ(loop_->turn(1000 + kFrame * 3.5).steps, 0) << "released, it goes on from the moment of release";

  loop_->restartClock(90000);
  EXPECT_EQ(loop_->turn(90000 + kFrame / 2).steps, 0);
  EXPECT_EQ(loop_->turn(90000 + kFrame * 1.5).steps, 1);

  stopAfter_ = steps_ + 2;
  EXPECT_EQ(loop_->turn(90000 + kFrame * 5.5).steps, 2) << "four frames owed, but the window asked to stop";
}

TEST_F(FrameLoopTest, InputArrivesBeforeTheTurnsStepsAndAQuitIsReported) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 200;  // the square's centre, two pixels a unit
  press.button.y = 200;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  const FrameLoop::Turn turn = loop_->turn(1000 + kFrame * 2.5);
  EXPECT_EQ(turn.steps, 2);
  EXPECT_FALSE(turn.quit);
  EXPECT_EQ(touchedAtStep_, std::vector<int>{0});
  EXPECT_EQ(afterEventsAtStep_, std::vector<int>{0}) << "the window's own input comes after SDL's, before the steps";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_TRUE(loop_->turn(1000 + kFrame * 2.7).quit);
}

TEST_F(FrameLoopTest, DrawsAndPresentsOnlyWhenSomethingChanged) {
  const FrameLoop::Turn first = loop_->turn(1000 + kFrame * 1.5);
  EXPECT_TRUE(first.drawn);
  EXPECT_TRUE(first.presented);
  EXPECT_EQ(presents_, 1);

  const FrameLoop::Turn still = loop_->turn(1000 + kFrame * 2.6);
  EXPECT_EQ(still.steps, 1);
  EXPECT_FALSE(still.drawn);
  EXPECT_FALSE(still.presented);

  // Without a step nothing is drawn, unless a redraw is due; a lost output is shown again.
  square_->x += 10;
  EXPECT_FALSE(loop_->turn(1000 + kFrame * 2.7).drawn);
  EXPECT_TRUE(loop_->turn(1000 + kFrame * 2.8, true).drawn);
  EXPECT_EQ(presents_, 2);
  renderer_->outputLost();
  EXPECT_TRUE(loop_->turn(1000 + kFrame * 3.9).presented);
  EXPECT_EQ(presents_, 3);
}

}  // namespace
