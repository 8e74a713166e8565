// The desktop window on the software renderer shows the X server only what changed: the first
// frame whole, then nothing while nothing changes, then about the rectangles that were redrawn, at
// the window's own size and scaled. Read back from the server's own damage of the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/display/rect.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/x_display.h"

namespace {

using testing_support::ScreenDamage;

// 1024 x 768 pixels for the 512 x 384 content units: two pixels a unit.
class WindowPresentTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.name().empty()) << "Xvfb did not start (Debian package xvfb)";
    ASSERT_TRUE(damage_.isWatching());
    display().newRect(nullptr, 256, 192, 512, 384)->tint = {0.5f, 0.5f, 0.5f};
    square_ = display().newRect(nullptr, 100, 100, 20, 20);
    square_->tint = {1, 0, 0};
  }

  // Runs the window, calling `atStep` after each logic step with the step's number, until it
  // returns false. A step six or more after another runs in a later loop turn (the window runs at
  // most five in one), so what was drawn after the first has been presented by then.
  void run(const std::function<bool(int)>& atStep) {
    engine::WindowOptions options;
    options.renderDriver = "software";
    engine::SdlWindow window(options);
    ASSERT_TRUE(window.isOpen()) << window.error();
    window_ = &window;
    engine::FontLibrary fonts;
    int steps = 0;
    window.run(engine(), fonts, [&] {
      engine().step();
      if (!atStep(++steps)) window.close();
    });
    window_ = nullptr;
  }

  testing_support::XvfbServer server_{1024, 768};
  testing_support::OnXDisplay on_{server_.name()};
  ScreenDamage damage_{server_.name()};
  std::shared_ptr<engine::Rect> square_;
  engine::SdlWindow* window_ = nullptr;
};

TEST_F(WindowPresentTest, OnlyWhatChangedIsShownAndNothingWhileNothingDoes) {
  std::int64_t firstFrame = -1, stillFrames = -1, presentedWhileStill = -1, redrawn = 0;
  std::vector<XRectangle> moved;
  std::uint64_t presented = 0;
  run([&](int step) {
    const engine::WindowStats& stats = window_->stats();
    if (step == 10) {
      firstFrame = ScreenDamage::areaOf(damage_.take());
      presented = stats.presented;
    } else if (step == 20) {
      stillFrames = ScreenDamage::areaOf(damage_.take());
      presentedWhileStill = static_cast<std::int64_t>(stats.presented - presented);
      redrawn = stats.pixelsRedrawn;
      square_->x += 10;  // 20 pixels to the right: [200, 240) x [180, 220) from [180, 220)
    } else if (step == 30) {
      moved = damage_.take();
      redrawn = stats.pixelsRedrawn - redrawn;
      return false;
    }
    return true;
  });
  EXPECT_EQ(firstFrame, 1024 * 768);
  EXPECT_EQ(stillFrames, 0);
  EXPECT_EQ(presentedWhileStill, 0);
  EXPECT_TRUE(ScreenDamage::covers(moved, 180, 180, 240, 220)) << "where the square was and is";
  const std::int64_t shown = ScreenDamage::areaOf(moved);
  EXPECT_GE(shown, redrawn);
  EXPECT_LE(shown, redrawn * 11 / 10);
  EXPECT_LT(shown, 1024 * 768 / 100);
}

TEST_F(WindowPresentTest, AScaledWindowShowsTheChangedRectanglesWhereTheyAreScaledTo) {
  std::int64_t afterResize = -1, redrawn = 0;
  std::vector<XRectangle> moved;
  run([&](int step) {
    if (step == 1) damage_.resizeWindow("Flindle", 1280, 960);  // a quarter larger each way
    if (step == 20) {
      afterResize = ScreenDamage::areaOf(damage_.take());
      redrawn = window_->stats().pixelsRedrawn;
      square_->x += 10;
    } else if (step == 30) {
      moved = damage_.take();
      redrawn = window_->stats().pixelsRedrawn - redrawn;
      return false;
    }
    return true;
  });
  EXPECT_GE(afterResize, 1024 * 768) << "the resized window was shown whole";
  // [200, 240) x [180, 220) of the frame is [250, 300) x [225, 275) of the window.
  EXPECT_TRUE(ScreenDamage::covers(moved, 250, 225, 300, 275));
  const std::int64_t shown = ScreenDamage::areaOf(moved);
  EXPECT_GE(shown, redrawn * 25 / 16);
  EXPECT_LT(shown, redrawn * 25 / 16 * 2);
}

}  // namespace
