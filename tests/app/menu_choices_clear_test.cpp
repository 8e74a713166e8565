// The back button in the corner and the choices of the choose screens never overlap, whatever the
// screen's shape: where the top is cut short, the choices move down (and shrink if they must).
#include <gtest/gtest.h>

#include "app/runner/touchable.h"
#include "tests/app/menu_support.h"

namespace {

bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
  return a.xMin < b.xMax && a.xMax > b.xMin && a.yMin < b.yMax && a.yMax > b.yMin;
}

TEST(ChoicesClearOfBackTest, NoChoiceReachesUnderTheBackButtonAtAnyAspectRatio) {
  struct Step {
    const char* tap;
    std::vector<const char*> choices;
  };
  const std::vector<Step> walk = {{"play", {"colors", "shapes"}},
                                  {"colors", {"numChosen", "numGroupChosen", "groupsChosen"}},
                                  {"numGroupChosen", {"upToThree", "upToFive", "upToTen"}},
                                  {"upToFive", {"traditionalChosen", "showMeChosen"}}};
  for (auto [width, height] : {std::pair{1024, 768}, {960, 640}, {1136, 640}, {1920, 1080}, {2048, 1536}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    testing_support::TempDir documents;
    flindle::ScenarioSetup setup = menu_testing::plainTitleSetup(documents);
    setup.device.screenPixelWidth = width;
    setup.device.screenPixelHeight = height;
    flindle::Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    for (const Step& step : walk) {
      menu_testing::tapAndSettle(scenario, step.tap);
      if (testing::Test::HasFatalFailure()) return;
      const engine::Bounds back = scenario.app().chrome.backButton->contentBounds();
      for (const char* name : step.choices) {
        auto choice = flindle::findTouchable(scenario.app().engine().display(), name);
        ASSERT_TRUE(choice) << name;
        const engine::Bounds bounds = choice->contentBounds();
        EXPECT_FALSE(overlap(bounds, back)) << name << " reaches under the back button";
        // Every choice still shows whole on the screen.
        EXPECT_GE(bounds.yMin, scenario.app().geometry.screenOriginY) << name;
        EXPECT_LE(bounds.yMax, scenario.app().geometry.screenEdgeY) << name;
      }
    }
    // The back button answers where it is drawn.
    menu_testing::tapAndSettle(scenario, "back");
    EXPECT_EQ(scenario.app().currentState(), "range");
  }
}

}  // namespace
