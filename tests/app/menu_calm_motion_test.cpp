// "Calm motion" (or a system that asks for reduced motion): the background shapes stand still and
// the play arrow rests, so an idle title or board draws nothing from one frame to the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/menus/title_screen.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/screenshot.h"
#include "tests/app/menu_support.h"

namespace {

// Builds the saved settings as JSON. The calmMotion key is written only when it is on, so the
// other case also covers a record that lacks the key. The second piece ends without a comma, which
// lets the last piece either add the key or just close the brace.
std::string recordWith(bool calm) {
  return std::string(R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,)") +
         R"("appOpenNum":0,"showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false)" +
         (calm ? R"(,"calmMotion":true})" : "}");
}

// Pixels that changed between consecutive frames, summed over `frames` frames.
std::int64_t pixelsChangedOver(flindle::Scenario& scenario, int frames) {
  // Two canvases take turns: frame 0 compares a with the newly drawn b, frame 1 compares b with
  // the newly drawn a. Each picture is thus drawn once and serves first as the new one, then as
  // the old one.
  engine::FontLibrary fonts;
  engine::SoftwareCanvas a(scenario.engine().area(), fonts), b(scenario.engine().area(), fonts);
  engine::SoftwareCanvas* canvases[2] = {&a, &b};
  // The picture before the first step; without it frame 0 would be compared with an undrawn
  // canvas.
  a.render(scenario.engine().display());
  std::int64_t changed = 0;
  for (int frame = 0; frame < frames; ++frame) {
    scenario.frames(1);
    const engine::SoftwareCanvas& before = *canvases[frame % 2];
    engine::SoftwareCanvas& after = *canvases[(frame + 1) % 2];
    after.render(scenario.engine().display());
    // The comparison adds 0 or 1, so a pixel that changes in three frames counts three times.
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
  }
  return changed;
}

TEST(CalmMotionTest, AnIdleTitleAndBoardDrawNothingOnlyWhenMotionIsCalm) {
  struct Case {
    const char* what;
    bool calmSwitch, reducedMotion;
  };
  for (Case c : {Case{"switch off", false, false}, Case{"switch on", true, false},
                 Case{"browser asks for reduced motion", false, true}}) {
    SCOPED_TRACE(c.what);
    const bool calm = c.calmSwitch || c.reducedMotion;
    testing_support::TempDir documents;
    // Written before the Scenario is built, so that the app finds the record when it starts.
    std::ofstream(documents.file("savedData.txt")) << recordWith(c.calmSwitch);
    flindle::ScenarioSetup setup = testing_support::appSetup(documents.path());
    setup.device.prefersReducedMotion = c.reducedMotion;
    flindle::Scenario scenario(setup);
    // The extra 2000 ms let the title's entrance finish, since its movement would count as changed
    // pixels even in calm mode.
    scenario.waitMs(menu_testing::kTitleReadyMs + 2000);
    ASSERT_EQ(scenario.app().currentState(), "title");
    const std::int64_t title = pixelsChangedOver(scenario, 30);
    menu_testing::tapPath(scenario, {"play", "colors", "numChosen", "upToThree", "showMeChosen"});
    scenario.waitMs(3000);
    ASSERT_EQ(scenario.app().currentState(), "game");
    const std::int64_t board = pixelsChangedOver(scenario, 30);
    // The printed figures are whole-number averages: 20 changed pixels over 30 frames print as 0.
    // The checks below use the full sums, so they still notice them.
    std::printf("%s: pixels changed per idle frame: title %lld, board %lld\n", c.what,
                static_cast<long long>(title / 30), static_cast<long long>(board / 30));
    if (calm) {
      EXPECT_EQ(title, 0);
      EXPECT_EQ(board, 0);
    } else {
      EXPECT_GT(title, 0);
      EXPECT_GT(board, 0);
    }
  }
}

TEST(CalmMotionTest, TheParentsSwitchStopsAndRestartsTheShapesAtOnce) {
  menu_testing::SettledTitle title;
  flindle::App& app = title.app;
  ASSERT_FALSE(app.titleScreen().background().shapes().empty());
  // Changing the saved value is followed by calmChanged(), which makes the running title take it
  // up without a restart.
  app.savedData.setBool("calmMotion", true);
  app.titleScreen().calmChanged();
  EXPECT_EQ(pixelsChangedOver(title.scenario, 10), 0);
  // Still, they stand where they can be seen.
  for (const engine::ImageRef& shape : app.titleScreen().background().shapes()) EXPECT_LT(shape->x, app.geometry.screenEdgeX);
  app.savedData.setBool("calmMotion", false);
  app.titleScreen().calmChanged();
  // Movement has to come back on the same screen, which shows that the shapes were paused and not
  // removed.
  EXPECT_GT(pixelsChangedOver(title.scenario, 10), 0);
}

}  // namespace
