// The whole app played by remote keys alone: on a TV box through the key adapter's native codes,
// and on the "Ouya" edition with raw controller keys, to finished boards and a balloon party; and
// the committed keys-only script replayed by the script runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/game/matching_game.h"
#include "app/runner/script.h"
#include "tests/app/remote_play_support.h"

namespace {

using remote_testing::RemotePlayer;
using testing_support::TempDir;

const char* const kTwoBoardsScript = "/tests/scenarios/remote_amazon_ftv_two_boards.txt";

// Counts the "play" operations in the scenario's audio log whose clip is exactly one of five
// praise files, such as "Audio/wow.mp3". The words differ, so one operation adds at most one. The
// tests below compare the count with the boards solved, where two boards must give 2.
size_t praiseWords(const flindle::Scenario& scenario) {
  size_t count = 0;
  for (const engine::AudioOperation& op : scenario.audio())
    for (const char* word : {"goodJob", "terrific", "excellent", "wow", "great"})
      if (op.op == "play" && op.clip == std::string("Audio/") + word + ".mp3") ++count;
  return count;
}

TEST(RemotePlayTest, ATvBoxPlaysTwoBoardsByNativeCodesAndGoesBackToTheSelectScreen) {
  TempDir documents;
  RemotePlayer player(documents, "Amazon FTV");
  player.playToNumbersUpToThree();
  // A fatal failure inside a helper returns only from that helper, so the test has to ask for it
  // and stop here. Otherwise it would go on pressing keys on a wrong screen.
  ASSERT_FALSE(HasFatalFailure());
  flindle::App& app = player.app();
  EXPECT_STREQ(app.game().options().game->name, "numbers");
  EXPECT_EQ(app.game().options().range, 3);
  EXPECT_EQ(app.game().options().mode, flindle::PlayMode::Traditional);
  for (int board = 1; board <= 2; ++board) {
    SCOPED_TRACE(board);
    player.solveBoard();
    ASSERT_FALSE(HasFatalFailure());
    // Runs after the second board as well, so the back key below is pressed only once input is
    // open again.
    ASSERT_TRUE(player.waitForInput());
  }
  EXPECT_EQ(app.game().rewards().reward, 2);
  player.press("back");
  ASSERT_TRUE(player.waitForState("select"));
  player.wait(500);
  EXPECT_EQ(praiseWords(player.scenario()), 2u);
  EXPECT_TRUE(player.scenario().missing().empty());

  // Writes the walk down as the committed script when asked to.
  if (std::getenv("FLINDLE_WRITE_REMOTE_SCRIPT")) {
    std::ofstream out(std::string(FLINDLE_SOURCE_DIR) + kTwoBoardsScript);
    out << "# \"Amazon FTV\" by native key codes alone: play, numbers, numbers game, up to three,\n"
        << "# traditional, two boards found pair by pair with the hand, back to the select screen.\n"
        << "# Written by RemotePlayTest with FLINDLE_WRITE_REMOTE_SCRIPT set, on a fresh documents folder.\n";
    // The recorded steps go out one per line, and the closing expect-state line makes the replay
    // itself check where the walk ends.
    for (const std::string& line : player.script()) out << line << "\n";
    out << "expect-state select\n";
  }
}

TEST(RemotePlayTest, TheKeysOnlyScriptReachesTheSelectScreenAfterTwoBoardsWithNothingMissing) {
  std::ifstream file(std::string(FLINDLE_SOURCE_DIR) + kTwoBoardsScript);
  ASSERT_TRUE(file.good());
  std::stringstream script;
  std::string line;
  size_t keys = 0;
  while (std::getline(file, line)) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. "key code:0 up" counts as a key and passes, while "key back" would count and
    // fail.
    if (line.rfind("key ", 0) == 0) {
      ++keys;
      EXPECT_EQ(line.rfind("key code:", 0), 0u) << "native codes only: " << line;
    }
    // Comment lines are copied along with the commands and getline drops the line end, so it is
    // put back here. The copy keeps the file's line count.
    script << line << "\n";
  }
  // The check on each line passes trivially when there are no key lines, so this guards against an
  // empty or cut script.
  EXPECT_GT(keys, 20u);
  TempDir documents;
  flindle::Scenario scenario(testing_support::appSetup(documents.path(), "Amazon FTV"));
  flindle::ScriptResult result = flindle::runScript(scenario, script);
  // The waits follow the game's timing; after a change of timing, write the script anew by
  // running the walk above with FLINDLE_WRITE_REMOTE_SCRIPT=1.
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(scenario.app().currentState(), "select");
  EXPECT_EQ(scenario.app().game().rewards().reward, 2) << "two boards finished";
  EXPECT_EQ(praiseWords(scenario), 2u);
  EXPECT_TRUE(scenario.missing().empty());
}

TEST(RemotePlayTest, OuyaPlaysFourBoardsByControllerKeysAndPopsTheBalloonsByKeys) {
  TempDir documents;
  RemotePlayer player(documents, "Ouya");
  player.playToNumbersUpToThree();
  ASSERT_FALSE(HasFatalFailure());
  flindle::App& app = player.app();
  for (int board = 1; board <= 4; ++board) {
    SCOPED_TRACE(board);
    player.solveBoard();
    ASSERT_FALSE(HasFatalFailure());
    // The fourth finished board leads to the balloon party, so the test doesn't wait for the next
    // board here but goes on to look for balloons.
    if (board < 4) {
      ASSERT_TRUE(player.waitForInput());
    }
  }
  // Held by reference, so that each call of the condition below sees the balloons as they are at
  // that moment.
  const auto& balloons = app.game().reward().balloons().balloons();
  ASSERT_TRUE(player.waitFor([&] {
    for (const auto& balloon : balloons)
      if (!balloon.popped && balloon.image->y < app.geometry.screenEdgeY) return true;
    return false;
  }));
  // Taken just before the presses, so that only balloons popped from here on can raise the count.
  const int before = app.game().rewards().popBalloonCount;
  for (int i = 0; i < 6; ++i) {
    player.press("select");
    player.wait(300);
  }
  EXPECT_GT(app.game().rewards().popBalloonCount, before) << "keys pop the balloons";
  ASSERT_TRUE(player.waitFor([&] { return app.director.inputOpen() && !app.game().boardState().cards.empty(); }, 40000))
      << "the next board comes after the party";
  EXPECT_EQ(app.currentState(), "game");
  EXPECT_TRUE(player.scenario().missing().empty());
}

}  // namespace
