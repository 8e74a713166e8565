// Every edition used as a family uses it: the first launch, each of the five games played by touch
// to the balloon party, the parents menu where there is one, and the upfront offers of a series of
// launches, each closed so that the child can go on to play.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/parents/parents_menu.h"
#include "tests/app/parents_support.h"
#include "tests/journeys/journey_support.h"

namespace {

using journeys::GameKind;
using testing_support::appSetup;
using testing_support::TempDir;

// Runs each edition through its launches, games, parents menu and offers by simulated touches,
// with the edition's name as the test parameter. A Scenario is one launch, and its documents
// directory holds the saved record, so launches that share a directory continue one another while
// a new TempDir starts from nothing. The tests wait for a state, and mostly for open input too,
// before they touch, since a screen can be current before it takes input.
class EditionJourneyTest : public ::testing::TestWithParam<std::string> {
 protected:
  const std::string& edition() const { return GetParam(); }
};

TEST_P(EditionJourneyTest, TheFirstLaunchGreetsWithItsScreenAndOpensInput) {
  TempDir documents;
  flindle::Scenario scenario(appSetup(documents.path(), edition()));
  flindle::App& app = scenario.app();
  ASSERT_TRUE(journeys::waitForInput(scenario, 12000)) << "input opens after start-up";
  const bool offers = edition() == "Google Play" || edition() == "Amazon";
  EXPECT_EQ(app.currentState(), offers ? "PromoMenu" : "title");
  EXPECT_EQ(app.savedData.number("appOpenNum"), 1);
  EXPECT_TRUE(scenario.alerts().empty());
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(scenario.missing().empty()) << scenario.missing().front();
  if (offers) {
    scenario.waitMs(2500);
    parents_testing::touchAt(scenario, 200, 0);  // the dimmed surround closes the offer
    scenario.waitMs(1500);
    EXPECT_EQ(app.currentState(), "title");
  }
  // Both paths meet here: the title is showing whether or not an offer had to be closed first.
  journeys::tapWhenOpen(scenario, "play");
  ASSERT_TRUE(journeys::waitFor(scenario, [&] { return app.currentState() == "select" && app.director.inputOpen(); }));
}

// The remote-driven editions play the same games by keys alone (remote_journeys_test.cpp).
class TouchPlayJourneyTest : public EditionJourneyTest {};

TEST_P(TouchPlayJourneyTest, EachGameIsPlayedByTouchToTheBalloonPartyAndOn) {
  for (const GameKind& kind : journeys::kGameKinds) {
    SCOPED_TRACE(kind.name);
    TempDir documents;
    // The waits below accept only the title, while an ordinary first launch of Google Play or
    // Amazon stops at PromoMenu.
    flindle::Scenario scenario(menu_testing::plainTitleSetup(documents, edition()));
    flindle::App& app = scenario.app();
    ASSERT_FALSE(app.isRemoteDriven());
    ASSERT_TRUE(journeys::waitFor(scenario, [&] { return app.currentState() == "title" && app.director.inputOpen(); }));
    journeys::tapToGame(scenario, kind);
    ASSERT_FALSE(HasFatalFailure());
    for (int board = 1; board <= 4; ++board) {
      SCOPED_TRACE("board " + std::to_string(board));
      // The reward counts the boards solved so far: 0 before the first board and 3 before the
      // fourth, whose solving brings the party.
      ASSERT_EQ(app.game().rewards().reward, board - 1);
      journeys::solveBoardByTouch(scenario);
      ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(journeys::waitFor(
        scenario, [&] { return app.game().reward().balloons().isFloating(); }, 8000))
        << "the fourth board ends in the balloon party";
    int popped = 0;
    ASSERT_TRUE(journeys::waitFor(
        scenario,
        [&] {
          // The condition does work as well as checking: each poll pops the balloons in view and
          // adds them to the total. It must come before the return, or the short-circuiting tests
          // could skip it.
          popped += journeys::popVisibleBalloons(scenario);
          return app.director.inputOpen() && !app.game().boardState().cards.empty() &&
                 app.game().boardState().correctNum == 0;
        },
        40000))
        << "the next board comes after the party";
    EXPECT_GT(popped, 0);
    EXPECT_EQ(app.currentState(), "game");
    journeys::tapWhenOpen(scenario, "back");
    ASSERT_TRUE(
        journeys::waitFor(scenario, [&] { return app.currentState() == "select" && app.director.inputOpen(); }));
    EXPECT_TRUE(scenario.missing().empty()) << scenario.missing().front();
  }
}

TEST_P(EditionJourneyTest, AParentPassesTheGateFlipsTheMusicAndReturnsToAChildsTitle) {
  TempDir documents;
  flindle::Scenario scenario(menu_testing::plainTitleSetup(documents, edition()));
  flindle::App& app = scenario.app();
  scenario.waitMs(menu_testing::kTitleReadyMs);
  // Editions without a parents area pass once the missing button is confirmed; the rest of the
  // journey does not apply to them.
  if (!journeys::hasParentsArea(edition())) {
    EXPECT_FALSE(scenario.findTouchable("openParentsMenu")) << "remote-driven editions have no parents area";
    return;
  }
  parents_testing::openParentsMenu(scenario);
  ASSERT_FALSE(HasFatalFailure());
  const bool musicBefore = app.savedData.isOn("enableMusic");
  // The button is named for the present setting, so music that is on is switched off through
  // "musicOn", and the other way round.
  journeys::tapWhenOpen(scenario, musicBefore ? "musicOn" : "musicOff");
  ASSERT_FALSE(HasFatalFailure());
  scenario.frames(2);
  EXPECT_NE(app.savedData.isOn("enableMusic"), musicBefore);
  journeys::tapWhenOpen(scenario, "back");
  ASSERT_TRUE(journeys::waitFor(scenario, [&] { return app.currentState() == "title" && app.director.inputOpen(); }));
  journeys::tapWhenOpen(scenario, "play");
  ASSERT_TRUE(journeys::waitFor(scenario, [&] { return app.currentState() == "select"; }));
  {
    // The second launch reads the same directory while the first scenario is still alive, so the
    // switch must already be on disk and cannot depend on a save at tear-down. If music was on at
    // first, it must be off here.
    flindle::Scenario relaunch(appSetup(documents.path(), edition()));
    relaunch.waitMs(menu_testing::kTitleReadyMs);
    EXPECT_NE(relaunch.app().savedData.isOn("enableMusic"), musicBefore) << "the switch outlives the launch";
  }
  EXPECT_TRUE(scenario.missing().empty()) << scenario.missing().front();
}

TEST_P(EditionJourneyTest, ALaunchSeriesShowsItsOffersAndEachClosesToAPlayableTitle) {
  const bool promo = edition() == "Google Play" || edition() == "Amazon";
  const bool rate = journeys::hasParentsArea(edition());
  // The two sets share no launch number, so a launch is expected to show one offer at most.
  // Editions with neither offer get empty sets and must reach the title directly all ten times.
  const std::set<int> expectedPromo = promo ? std::set<int>{1, 2, 3, 8} : std::set<int>{};
  const std::set<int> expectedRate = rate ? std::set<int>{5, 10} : std::set<int>{};
  // The directory is outside the loop so that the launch count grows from 1 to 10, while each
  // scenario is inside it and ends before the next begins.
  TempDir documents;
  std::set<int> promoShown, rateShown;
  for (int launch = 1; launch <= 10; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    flindle::Scenario scenario(appSetup(documents.path(), edition()));
    flindle::App& app = scenario.app();
    ASSERT_TRUE(journeys::waitForInput(scenario, 12000));
    scenario.waitMs(1500);
    // The state is kept because closing the offer changes it, and the failure message below still
    // has to name the screen that would not close.
    const std::string state = app.currentState();
    if (state == "PromoMenu") promoShown.insert(launch);
    if (state == "RateMenu") rateShown.insert(launch);
    if (state != "title") {
      parents_testing::touchAt(scenario, 0, -170);  // above the window: closes without a link
      ASSERT_TRUE(journeys::waitFor(
          scenario, [&] { return app.currentState() == "title"; }, 3000))
          << state;
      scenario.waitMs(1500);  // the title's buttons come back in
    }
    EXPECT_TRUE(scenario.urls().empty());
    // Remote-driven editions are not tapped; for them, reaching the title with input open is
    // enough.
    if (!app.isRemoteDriven()) {
      journeys::tapWhenOpen(scenario, "play");
      ASSERT_TRUE(journeys::waitFor(scenario, [&] { return app.currentState() == "select"; }));
    }
    // Launch 7 must read 7, so a launch that is lost or counted twice shows at once instead of
    // only shifting later offers.
    EXPECT_EQ(app.savedData.number("appOpenNum"), launch);
  }
  // Whole sets are compared, so an offer on a wrong launch fails just as a missing one does: a
  // promotion on launch 4 would be reported.
  EXPECT_EQ(promoShown, expectedPromo);
  EXPECT_EQ(rateShown, expectedRate);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionJourneyTest, ::testing::ValuesIn(journeys::kEditions),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return journeys::testName(info.param);
                         });
// Deriving from EditionJourneyTest shares only the fixture: gtest registers tests by suite name,
// so the tests above are not run again for these four editions.
INSTANTIATE_TEST_SUITE_P(Editions, TouchPlayJourneyTest,
                         ::testing::Values("Google Play", "Amazon", "iTunes", "Samsung"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return journeys::testName(info.param);
                         });

}  // namespace
