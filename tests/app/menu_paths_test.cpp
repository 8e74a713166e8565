/*
 * Drives the menus by taps on named objects and checks which state, buttons and headings each tap
 * leads to. Every test builds a Scenario over a fresh TempDir, so no saved record passes from one
 * test to another, and waits for the title before its first tap or hands a script file to the
 * runner. Results are then read from the live App, its display tree, the list of states passed
 * through and the audio log. finishBoard plays a whole board for the test that needs one, and
 * reads its cards from the game rather than assuming a deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/game/board_state.h"
#include "app/game/matching_game.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/select_screen.h"
#include "app/menus/title_screen.h"
#include "app/root/app.h"
#include "app/runner/script.h"
#include "tests/app/menu_support.h"

namespace {

using flindle::Scenario;
using menu_testing::tapAndSettle;
using menu_testing::tapPath;
using testing_support::appSetup;
using testing_support::TempDir;

// The result keeps the order of `names`, not the order on screen, so expected lists must be
// written in the order of the list passed in. A name with nothing touchable is left out, which
// means comparing the whole vector also proves that the other listed buttons take no touches.
std::vector<std::string> touchableNames(Scenario& scenario, std::initializer_list<const char*> names) {
  std::vector<std::string> found;
  for (const char* name : names)
    if (scenario.findTouchable(name)) found.push_back(name);
  return found;
}

// Takes a numbers game, which asks for a range, and then a picture game, which does not, so both
// routes through the menus are walked in one run.
TEST(MenuPathsTest, AChildWalksEveryScreenByTapsAndBackToTheTitle) {
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::App& app = scenario.app();
  scenario.waitMs(menu_testing::kTitleReadyMs);
  const std::initializer_list<const char*> all = {
      "play",      "openParentsMenu", "back",         "colors",         "shapes",
      "numChosen", "numGroupChosen",  "groupsChosen", "picturesChosen", "colorsChosen",
      "upToThree", "upToFive",        "upToTen",      "showMeChosen",   "traditionalChosen"};
  using Names = std::vector<std::string>;
  EXPECT_EQ(touchableNames(scenario, all), (Names{"play", "openParentsMenu"}));

  tapAndSettle(scenario, "play");
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back", "colors", "shapes"}));
  // The division is in floating point and gives 153.6; the tolerance only absorbs float rounding.
  EXPECT_NEAR(app.selectScreen().question()->y, 384 / 2.5, 0.01);
  EXPECT_NEAR(app.chrome.underlineGroup->y, app.geometry.underlinePositionMid, 0.01);
  tapAndSettle(scenario, "colors");
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back", "numChosen", "numGroupChosen", "groupsChosen"}));
  EXPECT_NEAR(app.chrome.underlineGroup->y, app.geometry.underlinePositionTop, 0.01);
  EXPECT_EQ(app.selectScreen().group()->numChildren(), 1u) << "only the 'or' stays; the buttons went";
  tapAndSettle(scenario, "numGroupChosen");
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back", "upToThree", "upToFive", "upToTen"}));
  EXPECT_EQ(app.chooseGameScreen().group()->numChildren(), 0u);
  tapAndSettle(scenario, "upToFive");
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back", "showMeChosen", "traditionalChosen"}));
  tapAndSettle(scenario, "traditionalChosen");
  EXPECT_EQ(app.currentState(), "game");
  EXPECT_NEAR(app.chrome.underlineGroup->y, app.geometry.underlinePositionLow, 0.01);
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back"}));
  tapAndSettle(scenario, "back");
  EXPECT_EQ(app.currentState(), "select");
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back", "colors", "shapes"}));

  // "colorsChosen" picks a picture game and is not the "colors" button of the select screen, which
  // opens the numbers games. A picture game goes from the match screen straight to the mode
  // screen, so no range is tapped here and the second half of the expected states has no "range".
  tapPath(scenario, {"shapes", "colorsChosen"});
  EXPECT_EQ(touchableNames(scenario, all), (Names{"back", "showMeChosen", "traditionalChosen"}));
  // The first back leaves the game for the select screen, the second leaves that for the title.
  tapPath(scenario, {"showMeChosen", "back", "back"});
  EXPECT_EQ(app.currentState(), "title");
  EXPECT_EQ(touchableNames(scenario, all), (Names{"play", "openParentsMenu"}));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(scenario.missing().empty()) << scenario.missing().front();

  const std::vector<std::string> expected = {"title",  "select", "match", "range", "mode",   "game",
                                             "select", "match",  "mode",  "game",  "select", "title"};
  std::vector<std::string> states = scenario.states();
  // std::unique drops only neighbouring repeats: "select", "select", "match" becomes "select",
  // "match", while a later return to "select" stays. Sorting first would lose the order that is
  // being tested.
  states.erase(std::unique(states.begin(), states.end()), states.end());
  EXPECT_EQ(states, expected);
}

TEST(MenuPathsTest, BackFromTheModeScreenReturnsByGameTypeWithTheHeadingAtOnce) {
  // Each path ends in "back", which is tapped apart from the rest so that the screen can be
  // examined while it is still moving.
  struct Case {
    std::vector<std::string> path;
    const char* state;
    const char* top;  // the first button of the screen that comes back
  };
  // A numbers & groups game came through the range screen and returns to it, while a picture game
  // had none and returns to the match screen. In the last row "numChosen" leads to the range
  // screen, so its back is pressed there and also ends on the match screen.
  const Case cases[] = {
      {{"play", "colors", "groupsChosen", "upToTen", "back"}, "range", "upToThree"},
      {{"play", "shapes", "picturesChosen", "back"}, "match", "picturesChosen"},
      {{"play", "colors", "numChosen", "back"}, "match", "groupsChosen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    TempDir documents;
    Scenario scenario(menu_testing::plainTitleSetup(documents));
    flindle::App& app = scenario.app();
    scenario.waitMs(menu_testing::kTitleReadyMs);
    // Everything but the final "back": the second row leaves "play", "shapes", "picturesChosen".
    std::vector<std::string> before(c.path.begin(), c.path.end() - 1);
    tapPath(scenario, before);
    std::string error;
    // A bare tap and two frames instead of tapAndSettle: the state has already changed by then,
    // but the buttons are still left of x = 0. Settling here would hide the slide and the
    // heading's first moments.
    ASSERT_TRUE(scenario.tap("back", error)) << error;
    scenario.frames(2);
    EXPECT_EQ(app.currentState(), c.state);
    // The screen comes in from the left.
    auto top = scenario.findTouchable(c.top);
    // Stops before the pointer is used. The same object is read again after settling, so the test
    // follows one button from a negative x to 256.
    ASSERT_TRUE(top);
    EXPECT_LT(top->contentCenter().x, 0);
    // Its heading shows at once: the only choose heading on screen, fully opaque.
    int opaqueHeadings = 0;
    // Only direct children of the root are looked at. The cast gives null for anything that is not
    // an image, find() == 0 accepts the path only as a prefix, and an alpha of exactly 1 leaves
    // out a heading that is still fading.
    for (const auto& child : app.engine().display().root().children()) {
      auto image = std::dynamic_pointer_cast<engine::Image>(child);
      if (image && image->resourceName().find("Images/UI/chooseA") == 0 && image->alpha == 1) ++opaqueHeadings;
    }
    EXPECT_EQ(opaqueHeadings, 1);
    scenario.waitMs(menu_testing::kSettleMs);
    EXPECT_NEAR(top->contentCenter().x, 256, 0.01);
    EXPECT_TRUE(app.director.inputOpen());
  }
}

TEST(MenuPathsTest, AScreenReenteredManyTimesKeepsOnlyItsOwnButtons) {
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::App& app = scenario.app();
  scenario.waitMs(menu_testing::kTitleReadyMs);
  size_t before = 0;
  // Each round must end on the title, because the next begins with "play". The count is taken
  // there as round 1 starts, and rounds 1 and 2 must come back to the same number.
  for (int round = 0; round < 3; ++round) {
    // The first game leaves what a game keeps for the whole run; later rounds must add nothing.
    if (round == 1) before = app.engine().display().objectCount();
    tapPath(scenario, {"play", "colors", "numChosen", "upToThree", "showMeChosen", "back"});
    // No game is started here: the three backs go from mode to match, from match to select and
    // from select to the title.
    tapPath(scenario, {"shapes", "picturesChosen", "back", "back", "back"});
  }
  EXPECT_EQ(app.currentState(), "title");
  scenario.waitMs(2000);
  EXPECT_EQ(app.engine().display().objectCount(), before) << "every screen's buttons and headings went with it";
}

TEST(MenuPathsTest, BackFromTheGameRestartsTheMenuMusicOnlyWithMusicOn) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music ? "music on" : "music off");
    TempDir documents;
    // The temporary stream is closed at the end of this statement, so the record is complete on
    // disk before the Scenario is built. Only enableMusic differs between the two runs.
    std::ofstream(documents.file("savedData.txt"))
        << R"({"enableSounds":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":false,)"
        << R"("showRateUpfront":false,"enableMusic":)" << (music ? "true" : "false") << "}";
    Scenario scenario(appSetup(documents.path()));
    scenario.waitMs(menu_testing::kTitleReadyMs);
    tapPath(scenario, {"play", "shapes", "picturesChosen", "showMeChosen"});
    // Marks the end of the audio log, so that menu music played before the back tap is not taken
    // for a restart.
    size_t from = scenario.audio().size();
    tapAndSettle(scenario, "back");
    bool restarted = false;
    for (const std::string& play : menu_testing::playsSince(scenario, from))
      restarted = restarted || play == "Audio/introMenu.mp3@1";
    EXPECT_EQ(restarted, music);
    EXPECT_EQ(scenario.app().currentState(), "select");
  }
}

}  // namespace

namespace {

// The walk that the scenario script takes, by taps alone, without its screenshots.
TEST(MenuPathsTest, TheMenuWalkScriptRunsWithoutAFailedLineOrAMissingResource) {
  std::ifstream file(std::string(FLINDLE_SOURCE_DIR) + "/tests/scenarios/menus_walk.txt");
  // Without this stop an unopened file would give an empty script, and the test would check
  // nothing.
  ASSERT_TRUE(file);
  std::stringstream script;
  // rfind with position 0 matches only at the start of a line, so a line that merely mentions a
  // screenshot further on is kept.
  for (std::string line; std::getline(file, line);)
    if (line.rfind("screenshot", 0) != 0) script << line << "\n";
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::ScriptResult result = flindle::runScript(scenario, script);
  EXPECT_TRUE(result.ok) << result.error;
  for (const std::string& path : scenario.missing()) ADD_FAILURE() << "missing " << path;
}

TEST(MenuPathsTest, TheFullWalkScriptFinishesABoardInEachGameTypeByTapsAlone) {
  std::ifstream file(std::string(FLINDLE_SOURCE_DIR) + "/tests/scenarios/menus_full_walk.txt");
  ASSERT_TRUE(file);
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::ScriptResult result = flindle::runScript(scenario, file);
  // Fatal, because the states and claps of a script that broke off halfway would only add
  // misleading failures.
  ASSERT_TRUE(result.ok) << result.error;
  for (const std::string& path : scenario.missing()) ADD_FAILURE() << "missing " << path;
  // Compared with its repeats left in, unlike the walk by taps above, so a state entered twice in
  // a row would fail here.
  EXPECT_EQ(scenario.states(), (std::vector<std::string>{"title", "select", "match", "range", "mode", "game", "select",
                                                         "match", "mode", "game", "select", "title"}));
  int boardsFinished = 0;
  for (const engine::AudioOperation& op : scenario.audio())
    if (op.op == "play" && op.clip == "Audio/soundShortClap.mp3") ++boardsFinished;
  EXPECT_EQ(boardsFinished, 2) << "one finished board in each game";
}

}  // namespace

namespace {

// Finishes the board on screen by tapping each card and then its partner, by name.
void finishBoard(Scenario& scenario) {
  // The pairs are copied out as ids before the first tap, because finishing the board can bring
  // the next deal into this same state. After the taps begin, `board` is not read again.
  const flindle::BoardState& board = scenario.app().game().boardState();
  ASSERT_FALSE(board.cards.empty());
  std::vector<std::pair<int, int>> pairs;
  // Taking only the partner with the higher id lists each pair once: cards 1 and 4 of one pair
  // give (1, 4) and not (4, 1) as well.
  for (const flindle::CardRecord& card : board.cards)
    for (const flindle::CardRecord& other : board.cards)
      if (other.id > card.id && other.pair == card.pair) pairs.push_back({card.id, other.id});
  // Holds only if the cards fall into twos. Three cards sharing one pair value would give three
  // pairs, and 6 is not 3.
  ASSERT_EQ(pairs.size() * 2, board.cards.size());
  const size_t from = scenario.audio().size();
  for (auto [first, second] : pairs) {
    menu_testing::tapAndSettle(scenario, "card" + std::to_string(first));
    menu_testing::tapAndSettle(scenario, "card" + std::to_string(second));
  }
  size_t bursts = 0;
  // Each match adds one, so the sum is the number of bursts heard since the first tap; a pair that
  // was tapped but not accepted leaves it short.
  for (const std::string& play : menu_testing::playsSince(scenario, from)) bursts += play == "Audio/pop1.mp3@13";
  EXPECT_EQ(bursts, pairs.size()) << "every pair was found";
}

TEST(MenuPathsTest, BothGameTypesAreReachedPlayedAndLeftByTaps) {
  TempDir documents;
  Scenario scenario(menu_testing::plainTitleSetup(documents));
  flindle::App& app = scenario.app();
  // Until the reward sequence exists, a finished board is followed straight by the next deal.
  if (!app.game().goodJobSequence) app.game().goodJobSequence = [&app] { app.game().board().addCards(); };
  scenario.waitMs(menu_testing::kTitleReadyMs);
  tapPath(scenario, {"play", "colors", "numGroupChosen", "upToFive", "traditionalChosen"});
  ASSERT_EQ(app.currentState(), "game");
  EXPECT_STREQ(app.game().options().game->name, "numbers & groups");
  EXPECT_EQ(app.game().options().range, 5);
  finishBoard(scenario);
  // A failed ASSERT inside finishBoard returns only from that function, so the test has to stop
  // itself.
  if (HasFatalFailure()) return;
  scenario.waitMs(menu_testing::kSettleMs);
  tapAndSettle(scenario, "back");
  EXPECT_EQ(app.currentState(), "select");
  EXPECT_TRUE(app.game().boardState().cards.empty()) << "the board went with the game";
  tapPath(scenario, {"shapes", "colorsChosen", "showMeChosen"});
  ASSERT_EQ(app.currentState(), "game");
  EXPECT_STREQ(app.game().options().game->name, "colors");
  finishBoard(scenario);
  if (HasFatalFailure()) return;
  scenario.waitMs(menu_testing::kSettleMs);
  tapPath(scenario, {"back", "back"});
  EXPECT_EQ(app.currentState(), "title");
  for (const std::string& path : scenario.missing()) ADD_FAILURE() << "missing " << path;
}

}  // namespace
