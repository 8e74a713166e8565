// The back button sits in the safe area's top-left corner, where the top-left card of the three-row
// boards (4:3 screens) and the top choose button (3:2 screens, whose cut-off top band lowers the
// button) overlap it. Where they overlap, the card or choose button is drawn above the back button
// and takes the touch; the rest of the back button still goes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/menus/title_screen.h"
#include "app/root/app.h"
#include "tests/app/game_scenario.h"
#include "tests/app/menu_support.h"

namespace {

using engine::Bounds;
using engine::Point;
using flindle::Scenario;

Bounds overlap(const Bounds& a, const Bounds& b) {
  Bounds both;
  if (a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax) {
    both.include(Point{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin)});
    both.include(Point{std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)});
  }
  return both;
}

void press(Scenario& scenario, Point at) {
  scenario.touch(at.x, at.y, engine::TouchPhase::Began);
  scenario.touch(at.x, at.y, engine::TouchPhase::Ended);
}

// A point of the back button that no card or button covers: its top-left corner, inset.
Point freePartOfBack(const Bounds& back, const Bounds& other) {
  Point free{back.xMin + 8, back.yMin + 8};
  EXPECT_FALSE(other.contains(free));
  return free;
}

struct Screen {
  int width, height;
};

std::string describe(const Screen& screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

TEST(BackButtonOverlapTest, TheTopLeftCardOfAThreeRowBoardWinsTheCornerItShares) {
  for (Screen screen : {Screen{1024, 768}, Screen{960, 640}}) {
    for (int layout : {11, 13}) {
      SCOPED_TRACE(describe(screen) + " layout " + std::to_string(layout));
      game_testing::GameScenario game("Google Play", screen.width, screen.height);
      game.deal(game_testing::game(1, 10, 2), layout);
      Scenario& scenario = game.scenario();
      const engine::ImageRef& back = game.app().chrome.backButton;
      ASSERT_EQ(back->alpha, 1);
      const Bounds backArea = back->contentBounds();
      const flindle::CardRecord* corner = nullptr;
      Bounds shared;
      for (const flindle::CardRecord& card : game.board().cards) {
        shared = overlap(backArea, card.view->contentBounds());
        if (!shared.empty) {
          corner = &card;
          break;
        }
      }
      ASSERT_NE(corner, nullptr) << "no card shares the back button's corner";
      const int id = corner->id;
      const Bounds cardArea = corner->view->contentBounds();

      auto hits = scenario.engine().input().hitTest(shared.center());
      ASSERT_FALSE(hits.empty());
      EXPECT_EQ(hits.front(), corner->view) << "the card is drawn above the back button";

      press(scenario, shared.center());
      scenario.waitMs(100);
      EXPECT_EQ(game.app().currentState(), "game");
      EXPECT_EQ(game.board().chosen, std::vector<int>{id}) << "the touch turned the card";

      press(scenario, freePartOfBack(backArea, cardArea));
      EXPECT_EQ(game.app().currentState(), "select");
    }
  }
}

struct ChooseCase {
  Screen screen;
  std::vector<std::string> path;  // taps from the title to the screen
  const char* button;             // the top button, nearest the back button's corner
  const char* chosenState;        // where a touch on it leads
  const char* backState;          // where the back button leads
};

TEST(BackButtonOverlapTest, TheTopChooseButtonLeavesTheBackButtonItsCorner) {
  const ChooseCase cases[] = {
      {{960, 640}, {"play", "colors"}, "groupsChosen", "range", "select"},
      {{960, 640}, {"play", "colors", "numChosen"}, "upToThree", "mode", "match"},
      {{1024, 768}, {"play", "colors"}, "groupsChosen", "range", "select"},
      {{1024, 768}, {"play", "colors", "numChosen"}, "upToThree", "mode", "match"},
  };
  for (const ChooseCase& c : cases) {
    SCOPED_TRACE(describe(c.screen) + " " + c.button);
    for (bool onButton : {true, false}) {
      testing_support::TempDir documents;
      flindle::ScenarioSetup setup = menu_testing::plainTitleSetup(documents);
      setup.device = testing_support::deviceWithScreen(c.screen.width, c.screen.height);
      Scenario scenario(setup);
      scenario.waitMs(menu_testing::kTitleReadyMs);
      menu_testing::tapPath(scenario, c.path);
      ASSERT_FALSE(::testing::Test::HasFatalFailure());
      const Bounds backArea = scenario.app().chrome.backButton->contentBounds();
      auto button = scenario.findTouchable(c.button);
      ASSERT_NE(button, nullptr);
      const Bounds buttonArea = button->contentBounds();
      EXPECT_TRUE(overlap(backArea, buttonArea).empty) << "the button reaches under the back button";
      // Each answers a touch on its side nearest the other.
      if (onButton) {
        press(scenario, {buttonArea.xMin + 30, buttonArea.yMin + 10});
        EXPECT_EQ(scenario.app().currentState(), c.chosenState);
      } else {
        press(scenario, {backArea.center().x + 10, backArea.center().y + 14});
        EXPECT_EQ(scenario.app().currentState(), c.backState);
      }
    }
  }
}

}  // namespace
