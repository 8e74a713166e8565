// "Hold to leave a game": with the switch on, the board's back button leaves only after a 0.8 s
// hold, a ring of dots filling meanwhile; shorter touches only wiggle it. Off, a touch leaves.
#include <gtest/gtest.h>

#include <fstream>

#include "app/menus/title_screen.h"
#include "tests/app/menu_support.h"

namespace {

flindle::ScenarioSetup holdSetup(const testing_support::TempDir& documents, const std::string& edition) {
  std::ofstream(documents.file("savedData.txt"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":0,)"
      << R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false,"holdToLeave":true})";
  return testing_support::appSetup(documents.path(), edition);
}

int litDots(flindle::Scenario& scenario) {
  int lit = 0;
  for (const auto& child : scenario.app().engine().display().rootRef()->children())
    if (child->kind() == engine::ObjectKind::Image && child->alpha == 1 &&
        static_cast<const engine::Image&>(*child).resourceName().find("holdRingDot") != std::string::npos)
      ++lit;
  return lit;
}

struct OnTheBoard : menu_testing::SettledTitle {
  OnTheBoard() : SettledTitle(holdSetup) {
    menu_testing::tapPath(scenario, {"play", "colors", "numChosen", "upToThree", "showMeChosen"});
    scenario.waitMs(4000);
  }
  engine::Point back() { return scenario.app().chrome.backButton->contentCenter(); }
  void press(engine::TouchPhase phase) { scenario.touch(back().x, back().y, phase); }
};

TEST(HoldToLeaveTest, ATapOnlyWigglesAndAShortHoldEmptiesTheRing) {
  OnTheBoard board;
  ASSERT_EQ(board.app.currentState(), "game");
  board.press(engine::TouchPhase::Began);
  board.press(engine::TouchPhase::Ended);
  board.scenario.waitMs(100);
  EXPECT_NE(board.app.chrome.backButton->rotation, 0) << "the tapped button wiggles";
  board.scenario.waitMs(2000);
  EXPECT_EQ(board.app.currentState(), "game");
  EXPECT_EQ(board.app.chrome.backButton->rotation, 0);

  // Held most of the way the ring fills; let go, it empties and the game goes on.
  board.press(engine::TouchPhase::Began);
  board.scenario.waitMs(700);
  EXPECT_GE(litDots(board.scenario), flindle::HoldToLeave::kRingDots * 3 / 4);
  board.press(engine::TouchPhase::Ended);
  board.scenario.waitMs(3000);
  EXPECT_EQ(litDots(board.scenario), 0);
  EXPECT_EQ(board.app.currentState(), "game");
}

TEST(HoldToLeaveTest, AFullHoldLeavesForTheSelectScreenEvenIfTheFingerSlipsOff) {
  OnTheBoard board;
  board.press(engine::TouchPhase::Began);
  board.scenario.touch(board.back().x + 60, board.back().y + 60, engine::TouchPhase::Moved);
  board.scenario.waitMs(flindle::HoldToLeave::kHoldMs + 50);
  board.scenario.touch(board.back().x + 60, board.back().y + 60, engine::TouchPhase::Ended);
  board.scenario.waitMs(menu_testing::kSettleMs);
  EXPECT_EQ(board.app.currentState(), "select");
  EXPECT_EQ(litDots(board.scenario), 0);
}

TEST(HoldToLeaveTest, TheSwitchIsOffUnlessTheParentsTurnItOnAndOnlyTheBoardAsksForAHold) {
  // A record from before the switch: a tap leaves the board at once, as ever.
  menu_testing::SettledTitle title;
  EXPECT_FALSE(title.app.savedData.isOn(flindle::HoldToLeave::kField));
  menu_testing::tapPath(title.scenario, {"play", "colors", "numChosen", "upToThree", "showMeChosen"});
  menu_testing::tapAndSettle(title.scenario, "back");
  EXPECT_EQ(title.app.currentState(), "select");

  // With it on, the back button of the choose screens still answers a tap.
  menu_testing::SettledTitle held(holdSetup);
  menu_testing::tapPath(held.scenario, {"play", "colors"});
  menu_testing::tapAndSettle(held.scenario, "back");
  EXPECT_EQ(held.app.currentState(), "select");
}

}  // namespace
