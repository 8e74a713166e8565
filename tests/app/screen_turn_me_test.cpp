// A phone held upright shows the turn-me picture over the game, taking every touch, until it is
// turned; tablets and screens of unknown size upright keep the game between bands as before.
#include <gtest/gtest.h>

#include "tests/app/menu_support.h"

namespace {

struct Upright {
  int width, height;
  float pixelsPerMm;
  bool covered;
};

flindle::ScenarioSetup uprightSetup(const testing_support::TempDir& documents, const Upright& screen) {
  flindle::ScenarioSetup setup = menu_testing::plainTitleSetup(documents);
  setup.device.screenPixelWidth = screen.width;
  setup.device.screenPixelHeight = screen.height;
  setup.device.pixelsPerMm = screen.pixelsPerMm;
  return setup;
}

bool coverShown(flindle::App& app) {
  for (const auto& child : app.engine().display().rootRef()->children())
    if (child->name == "turnMe") return app.engine().display().rootRef()->children().back() == child;
  return false;
}

TEST(TurnMeTest, OnlyAnUprightPhoneIsCoveredAndTheCoverTakesTouchesUntilTurned) {
  for (Upright screen : {Upright{1125, 2436, 17.6f, true}, Upright{1536, 2048, 10.1f, false},
                         Upright{1125, 2436, 0, false}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                 std::to_string(screen.pixelsPerMm) + " px/mm");
    testing_support::TempDir documents;
    flindle::Scenario scenario(uprightSetup(documents, screen));
    scenario.waitMs(menu_testing::kTitleReadyMs);
    ASSERT_EQ(scenario.app().currentState(), "title");
    EXPECT_EQ(coverShown(scenario.app()), screen.covered);
    std::string error;
    ASSERT_TRUE(scenario.tap("play", error)) << error;
    scenario.waitMs(menu_testing::kSettleMs);
    EXPECT_EQ(scenario.app().currentState(), screen.covered ? "title" : "select");
    if (!screen.covered) continue;

    // Turned, the game is there to play; upright again, covered again and above what came since.
    scenario.resize(screen.height, screen.width);
    scenario.frames(1);
    EXPECT_FALSE(coverShown(scenario.app()));
    menu_testing::tapAndSettle(scenario, "play");
    EXPECT_EQ(scenario.app().currentState(), "select");
    scenario.resize(screen.width, screen.height);
    scenario.frames(1);
    EXPECT_TRUE(coverShown(scenario.app()));
  }
}

}  // namespace
