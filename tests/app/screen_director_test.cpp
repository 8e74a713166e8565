// The screen director: the order in which screens hear of a change, input opening only for the
// screen still up, and the state names the runner prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/parents/parental_gate.h"
#include "app/root/app.h"
#include "app/runner/scenario.h"
#include "app/shell/screen_director.h"
#include "tests/app/menu_support.h"
#include "tests/app/parents_support.h"

namespace {

using flindle::Screen;
using flindle::ScreenDirector;

// Writes each call it hears into a log it holds by reference. Several screens and the observer
// share that one log, so its order shows who was told first across all of them, which separate
// logs could not. The log must outlive the screens.
struct RecordingScreen final : flindle::ScreenContract {
  RecordingScreen(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void enter(Screen from) override { log.push_back(name + " enters from " + flindle::screenName(from)); }
  void leave(Screen to) override { log.push_back(name + " leaves for " + flindle::screenName(to)); }
  std::string name;
  std::vector<std::string>& log;
};

TEST(ScreenDirectorTest, AChangeLeavesTheOldScreenIsReportedOnceThenEntersTheNew) {
  std::vector<std::string> log;
  RecordingScreen title("title", log), gate("gate", log);
  ScreenDirector director;
  director.add(Screen::Title, title);
  director.add(Screen::ParentalGate, gate);
  director.setObserver([&](Screen screen) { log.push_back(std::string("reported ") + flindle::screenName(screen)); });

  // Nothing was shown before this, yet the title is the screen that leaves, so a new director
  // already counts the title as the screen that is up.
  director.show(Screen::ParentalGate);
  director.show(Screen::ParentalGate);  // already up: nothing happens
  director.show(Screen::Title);
  EXPECT_EQ(
      log, (std::vector<std::string>{"title leaves for parentalGate", "reported parentalGate", "gate enters from title",
                                     "gate leaves for title", "reported title", "title enters from parentalGate"}));
  EXPECT_EQ(director.previous(), Screen::ParentalGate);
}

TEST(ScreenDirectorTest, InputOpensOnArrivalOnlyForTheScreenStillUpAndAChangeLeavesItAsItIs) {
  ScreenDirector director;
  // No screen objects are added here: the director keeps track of the current screen and the input
  // flag even for names with nothing registered.
  director.show(Screen::Select);
  director.arrived(Screen::Title);
  EXPECT_FALSE(director.inputOpen()) << "a screen already left does not open input";
  director.arrived(Screen::Select);
  EXPECT_TRUE(director.inputOpen());
  director.show(Screen::Match);
  EXPECT_TRUE(director.inputOpen()) << "the caller closes input where a change starts an exit";
  director.closeInput();
  EXPECT_FALSE(director.inputOpen());
}

TEST(ScreenDirectorTest, EveryScreenKeepsTheStateNameTheRunnerPrints) {
  // Two of the names begin with a capital and the rest do not. The comparison is exact in both
  // directions, so tidying the case of RateMenu or PromoMenu would break this table.
  const std::vector<std::pair<Screen, const char*>> names = {{Screen::Title, "title"},
                                                             {Screen::Select, "select"},
                                                             {Screen::Match, "match"},
                                                             {Screen::Range, "range"},
                                                             {Screen::Mode, "mode"},
                                                             {Screen::Game, "game"},
                                                             {Screen::ParentalGate, "parentalGate"},
                                                             {Screen::ParentsMenu, "parentsMenu"},
                                                             {Screen::RateMenu, "RateMenu"},
                                                             {Screen::PromoMenu, "PromoMenu"}};
  for (const auto& [screen, name] : names) {
    EXPECT_STREQ(flindle::screenName(screen), name);
    EXPECT_EQ(flindle::screenNamed(name), screen);
  }
  EXPECT_EQ(flindle::screenNamed("Title"), std::nullopt) << "names are matched exactly";
}

// The gate's own input opening after a cancel belongs to the screen below it: if that screen has
// been left by then, input stays as the new screen has it.
TEST(ScreenDirectorTest, TheGatesReopeningAfterACancelDoesNotOpenInputForAScreenThatCameSince) {
  testing_support::TempDir documents;
  flindle::Scenario scenario(parents_testing::parentsSetup(documents));
  scenario.waitMs(menu_testing::kTitleReadyMs);
  flindle::App& app = scenario.app();
  parents_testing::openGate(scenario);
  // A fatal assertion inside a helper ends only the helper, so the test has to ask for it here
  // before it goes on.
  ASSERT_FALSE(HasFatalFailure());
  parents_testing::touchAt(scenario, flindle::ParentalGate::kCancelLeft - 10, 0);
  ASSERT_EQ(app.currentState(), "title") << "the cancel went back to the title";
  // The title is up again but input is still closed, so the reopening is still to come. Without
  // this check the test could pass with the reopening already over before Select is shown.
  ASSERT_FALSE(app.director.inputOpen());
  app.director.show(Screen::Select);  // left before the gate's reopening comes
  // Runs the clock on so that the pending reopening has its turn while Select is the screen that
  // is up.
  scenario.waitMs(1000);
  EXPECT_FALSE(app.director.inputOpen());
}

}  // namespace
