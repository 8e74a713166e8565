// Once a game has been played the title offers it again: one tap from a returning launch to that
// game's instruction, its choices kept in the saved record.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/menus/title_screen.h"
#include "tests/app/menu_support.h"
#include "tests/app/remote_play_support.h"
#include "tests/journeys/journey_support.h"

namespace {

using menu_testing::kTitleReadyMs;
using menu_testing::tapAndSettle;
using menu_testing::tapPath;
using testing_support::TempDir;

// Members only, without braces, so that more can be appended. The launch itself adds one to
// appOpenNum, which is why a test below finds 4 after starting from this 3.
constexpr const char* kPlainRecord =
    R"("enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,)"
    R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false)";

// A launch after others whose record holds `lastGame` (members, without braces); no offer shows.
flindle::ScenarioSetup returningSetup(const TempDir& documents, const std::string& lastGame,
                                      const std::string& edition = "Google Play", int width = 1024, int height = 768) {
  // The comma is written only when something follows it: an empty `lastGame` still gives valid
  // JSON, and a filled one must not bring its own leading comma. The stream closes with this
  // statement, before the setup is handed to a Scenario.
  std::ofstream(documents.file("savedData.txt"))
      << "{" << kPlainRecord << (lastGame.empty() ? "" : ",") << lastGame << "}";
  return testing_support::appSetup(documents.path(), edition, width, height);
}

// Reads the file and not the app's memory, so a value found here has really been written. A file
// that is absent or not valid JSON makes parse throw, which fails the test.
nlohmann::json savedRecord(const TempDir& documents) {
  std::ifstream file(documents.file("savedData.txt"));
  return nlohmann::json::parse(file);
}

// Can be polled at any moment after launch: closed input, an empty board and cards that have no
// view yet all give false. One card that has a listener and receives touches is enough, so this
// marks the first moment a child can play.
bool aCardTakesTaps(flindle::App& app) {
  if (!app.director.inputOpen()) return false;
  for (const flindle::CardRecord& card : app.game().boardState().cards)
    if (card.view && card.view->hasTouchListener() && card.view->receivesTouches()) return true;
  return false;
}

TEST(MenuPlayAgainTest, TheTitleOffersTheLastGameOnlyWhenTheRecordNamesOneTheMenusOffer) {
  struct Case {
    const char* what;
    std::string lastGame;
    bool offered;
  };
  // A range is required only for numbers games, so the picture game is offered without one. A
  // range of 4 lies between the offered 3 and 5 and is refused, not rounded to either. The last
  // row has a number where text belongs, which must lead to no offer and not to a failed launch.
  const std::vector<Case> cases = {
      {"a record from before (no last game)", "", false},
      {"numbers & groups up to five, traditional",
       R"("lastGame":"numbers & groups","lastGameRange":5,"lastGameMode":"traditional")", true},
      {"a picture game needs no range",
       R"("lastGame":"pictures","lastGameMode":"show me")", true},
      {"a numbers game without its range",
       R"("lastGame":"numbers","lastGameMode":"show me")", false},
      {"a range no screen offers",
       R"("lastGame":"numbers","lastGameRange":4,"lastGameMode":"show me")", false},
      {"a game no table row names", R"("lastGame":"letters","lastGameRange":3,"lastGameMode":"show me")", false},
      {"an unknown mode", R"("lastGame":"colors","lastGameMode":"upside down")", false},
      {"a game that is not named by text",
       R"("lastGame":1,"lastGameRange":3,"lastGameMode":"show me")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir documents;
    flindle::Scenario scenario(returningSetup(documents, c.lastGame));
    scenario.waitMs(kTitleReadyMs);
    ASSERT_EQ(scenario.app().currentState(), "title");
    EXPECT_EQ(scenario.app().titleScreen().showsPlayAgain(), c.offered);
    // Checks the offer a second way: the screen may say it shows the button, but only a touchable
    // object can be tapped. "play" must stay available whatever the record holds.
    EXPECT_EQ(scenario.findTouchable("playAgain") != nullptr, c.offered);
    EXPECT_TRUE(scenario.findTouchable("play"));
  }
}

TEST(MenuPlayAgainTest, AGameStartedThroughTheMenusIsKeptAndOfferedAgainOnTheTitleLeadingToItsInstruction) {
  TempDir documents;
  flindle::Scenario scenario(returningSetup(documents, ""));
  scenario.waitMs(kTitleReadyMs);
  EXPECT_FALSE(scenario.findTouchable("playAgain"));
  tapPath(scenario, {"play", "colors", "numGroupChosen", "upToFive", "traditionalChosen"});
  ASSERT_EQ(scenario.app().currentState(), "game");
  // Read while the game is still on, so the choices have to be saved when it starts and not when
  // it is left. The defaults "" and 0 differ from the expected values, so an absent member fails
  // too.
  const nlohmann::json record = savedRecord(documents);
  EXPECT_EQ(record.value("lastGame", ""), "numbers & groups");
  EXPECT_EQ(record.value("lastGameRange", 0), 5);
  EXPECT_EQ(record.value("lastGameMode", ""), "traditional");
  EXPECT_EQ(record.value("appOpenNum", 0), 4) << "the rest of the record as it was";

  // Back leaves the game for the select screen, back again reaches the title: now with the offer.
  tapPath(scenario, {"back", "back"});
  ASSERT_EQ(scenario.app().currentState(), "title");
  ASSERT_TRUE(scenario.findTouchable("playAgain"));
  scenario.app().game().options() = {};  // the title's button, not what the app still holds, says the game

  // Taken after the first game, whose own instruction is also in the log; without this mark that
  // earlier play could satisfy the check below.
  const size_t from = scenario.audio().size();
  journeys::tapWhenOpen(scenario, "playAgain");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(scenario.app().currentState(), "game");
  // The log is read only after this wait, so the instruction has to have started by the time a
  // card takes taps.
  ASSERT_TRUE(journeys::waitFor(scenario, [&] { return aCardTakesTaps(scenario.app()); }));
  const flindle::GameOptions& options = scenario.app().game().options();
  EXPECT_EQ(options.family, flindle::GameFamily::Numbers);
  EXPECT_STREQ(options.game->name, "numbers & groups");
  EXPECT_EQ(options.range, 5);
  EXPECT_TRUE(options.traditional());
  const std::vector<std::string> plays = menu_testing::playsSince(scenario, from);
  EXPECT_NE(std::find(plays.begin(), plays.end(), "Audio/numbersAndGroupsInstructions.mp3@24"), plays.end())
      << "the instruction of numbers & groups";

  // Back from a game started on the title returns to the select screen, as from any game.
  tapAndSettle(scenario, "back");
  EXPECT_EQ(scenario.app().currentState(), "select");
  EXPECT_TRUE(scenario.findTouchable("colors"));
  EXPECT_TRUE(scenario.findTouchable("shapes"));
}

TEST(MenuPlayAgainTest, APictureGameOnTheTitleTurnsTheBackgroundToStarsAsChoosingPicturesDoes) {
  TempDir documents;
  flindle::Scenario scenario(
      returningSetup(documents, R"("lastGame":"colors","lastGameMode":"traditional")"));
  scenario.waitMs(kTitleReadyMs);
  journeys::tapWhenOpen(scenario, "playAgain");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(journeys::waitFor(scenario, [&] { return aCardTakesTaps(scenario.app()); }));
  EXPECT_EQ(scenario.app().game().options().family, flindle::GameFamily::Pictures);
  EXPECT_STREQ(scenario.app().game().options().game->name, "colors");
  // The shapes are reached through the title screen while the game is already running, so its
  // background has to outlive the title state.
  for (const engine::ImageRef& shape : scenario.app().titleScreen().background().shapes())
    EXPECT_EQ(shape->resourceName(), "Images/UI/bgStar.png");
}

// From launch to the first card that takes a tap, by the quickest taps a child can make: each tap
// as soon as its button takes touches.
struct Road {
  double ms = 0;
  int taps = 0;
};

// Returns a value, so it cannot use the ASSERT macros, which need a void function; it uses EXPECT
// and asks for fatal failures itself. The time is read from the engine's clock and not from how
// long the test took to run.
Road launchToFirstCard(const std::string& lastGame, const std::vector<std::string>& taps) {
  TempDir documents;
  // A 6-inch phone held sideways: 2436 x 1125 pixels at 17.6 pixels a millimetre.
  flindle::ScenarioSetup setup = returningSetup(documents, lastGame, "Google Play", 2436, 1125);
  // 2436 / 17.6 is about 138 mm and 1125 / 17.6 about 64 mm, a diagonal of about 152 mm or 6
  // inches. Size and density must change together to keep that.
  setup.device.pixelsPerMm = 17.6f;
  flindle::Scenario scenario(setup);
  Road road;
  for (const std::string& name : taps) {
    journeys::tapWhenOpen(scenario, name);
    // Leaves with ms still 0, which would pass the time limits below, but the test has already
    // been marked as failed by then.
    if (testing::Test::HasFatalFailure()) return road;
    ++road.taps;
  }
  EXPECT_TRUE(journeys::waitFor(
      scenario, [&] { return aCardTakesTaps(scenario.app()); }, 30000));
  // The wait polls every 50 ms; the frames step the rest of the way to the exact frame.
  road.ms = scenario.engine().nowMs();
  return road;
}

TEST(MenuPlayAgainTest, AReturningLaunchOnAPhoneReachesACardInOneTapWithinNineSeconds) {
  const std::string lastGame =
      R"("lastGame":"numbers & groups","lastGameRange":5,"lastGameMode":"traditional")";
  // Both launches use the same record, so both titles carry the offer and only the route differs:
  // five taps here against one.
  const Road menus = launchToFirstCard(lastGame, {"play", "colors", "numGroupChosen", "upToFive", "traditionalChosen"});
  const Road again = launchToFirstCard(lastGame, {"playAgain"});
  std::cout << "launch to the first tappable card at 2436x1125 (6-inch phone): through the menus " << menus.ms / 1000
            << " s and " << menus.taps << " taps; with the title's play-again button " << again.ms / 1000 << " s and "
            << again.taps << " tap\n";
  EXPECT_EQ(again.taps, 1);
  // The first limit is fixed, so a slower launch breaks it even if the menus slow down as well;
  // the second only asks that the short way be the quicker one.
  EXPECT_LE(again.ms, 9000);
  EXPECT_LT(again.ms, menus.ms);
}

TEST(MenuPlayAgainTest, TheRemoteCursorMovesFromPlayToTheLastGameAndStartsIt) {
  TempDir documents;
  // The record has to be on disk before the player is built below. It is written here because the
  // player takes the folder and the edition, not a finished setup.
  std::ofstream(documents.file("savedData.txt"))
      << "{" << kPlainRecord
      << R"(,"lastGame":"numbers","lastGameRange":3,"lastGameMode":"show me"})";
  remote_testing::RemotePlayer player(documents, "Amazon FTV");
  ASSERT_TRUE(player.waitForState("title"));
  flindle::App& app = player.app();
  ASSERT_TRUE(app.titleScreen().showsPlayAgain());
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "play");
  player.press("down");
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "playAgain");
  EXPECT_EQ(app.currentState(), "title") << "moving the cursor starts nothing";
  const engine::Bounds button = app.titleScreen().elements().playAgainButton->contentBounds();
  // The cursor must sit on the centre of the button's bounds: a button from 400 to 600 would put
  // it at 500, give or take half a unit.
  EXPECT_NEAR(app.chrome.bigCursor->x, (button.xMin + button.xMax) / 2, 0.5);
  EXPECT_NEAR(app.chrome.bigCursor->y, (button.yMin + button.yMax) / 2, 0.5);
  EXPECT_GT(app.chrome.bigCursor->alpha, 0.9f);
  player.press("up");
  EXPECT_EQ(app.buttonDispatcher().currentCursorSelect(), "play");
  // The cursor went back to "play" with the last press, so it has to come down again; "select"
  // acts on whatever the cursor is on, and on "play" it would open the select screen instead.
  player.press("down");
  player.press("select");
  EXPECT_EQ(app.currentState(), "game");
  ASSERT_TRUE(player.waitFor([&] { return aCardTakesTaps(app); }));
  EXPECT_STREQ(app.game().options().game->name, "numbers");
  EXPECT_EQ(app.game().options().range, 3);
  EXPECT_FALSE(app.game().options().traditional());
}

TEST(MenuPlayAgainTest, PlayIsOneTargetWithItsArrowAndTheGapBetweenThem) {
  menu_testing::SettledTitle title;
  const flindle::TitleElements& el = title.app.titleScreen().elements();
  const engine::Bounds logo = el.playLogoButton->contentBounds();
  const engine::Bounds arrow = el.playArrow->contentBounds();
  // All three points share the logo's height. With a logo from 100 to 300 and an arrow from 340 to
  // 400 they would lie at 370, 320 and 200; the middle one touches neither picture.
  const float y = el.playLogoButton->y;
  // On the arrow, in the gap between logo and arrow, and on the logo: each a touch of "play".
  for (float x : {(arrow.xMin + arrow.xMax) / 2, (logo.xMax + arrow.xMin) / 2, (logo.xMin + logo.xMax) / 2}) {
    // Exactly one hit is expected at each point: were the logo or the arrow to take touches beside
    // the shared target, there would be two. The check for an empty list must come first, since
    // front() needs an element.
    const auto hits = title.app.engine().input().hitTest({x, y});
    ASSERT_FALSE(hits.empty()) << "nothing at x " << x;
    EXPECT_EQ(hits.front()->name, "play") << "at x " << x;
    EXPECT_EQ(hits.size(), 1u) << "one target at x " << x;
  }
  // Hidden with the title, it takes no touches.
  tapAndSettle(title.scenario, "play");
  EXPECT_FALSE(title.scenario.findTouchable("play"));
  // Asks the target object itself as well as the search by name, so a target that stayed active
  // under another name would still be noticed.
  EXPECT_FALSE(el.playTarget->receivesTouches());
}

}  // namespace
