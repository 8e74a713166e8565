// The two remote-driven editions used by keys alone: the first launch, and each of the five games
// chosen with the menu cursor, played with the hand to the balloon party, the balloons popped by
// keys, and back to the select screen.
#include <gtest/gtest.h>

#include "tests/app/remote_play_support.h"
#include "tests/journeys/journey_support.h"

namespace {

using journeys::GameKind;
using remote_testing::RemotePlayer;
using testing_support::TempDir;

// Plays an edition by key presses alone, from the title through each game and its balloon party
// back to the select screen. The edition's name is the test parameter, and each RemotePlayer
// starts over a fresh documents directory. The tests move by pressing or choosing, then waiting
// for the state that should follow, so a screen that never comes fails at its own step.
class RemoteJourneyTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RemoteJourneyTest, TheFirstLaunchOpensTheTitleToTheRemoteAndOffersNothing) {
  TempDir documents;
  RemotePlayer player(documents, GetParam());
  ASSERT_TRUE(player.waitForState("title"));
  EXPECT_TRUE(player.app().isRemoteDriven());
  EXPECT_FALSE(player.scenario().findTouchable("openParentsMenu")) << "no parents area";
  EXPECT_EQ(player.app().savedData.number("appOpenNum"), 1);
  player.press("select");
  ASSERT_TRUE(player.waitForState("select"));
  EXPECT_TRUE(player.scenario().alerts().empty());
  EXPECT_TRUE(player.scenario().missing().empty());
}

TEST_P(RemoteJourneyTest, EachGameIsPlayedByKeysToTheBalloonPartyAndBack) {
  for (const GameKind& kind : journeys::kGameKinds) {
    SCOPED_TRACE(kind.name);
    TempDir documents;
    RemotePlayer player(documents, GetParam());
    flindle::App& app = player.app();
    ASSERT_TRUE(player.waitForState("title"));
    player.press("select");
    ASSERT_TRUE(player.waitForState("select"));
    player.choose(kind.group);
    ASSERT_TRUE(player.waitForState("match"));
    player.choose(kind.game);
    // The range screen is expected only when the range text has a first character; for the others
    // the mode screen follows the game choice directly.
    if (*kind.range) {
      ASSERT_TRUE(player.waitForState("range"));
      player.choose(kind.rangeCursor);
    }
    ASSERT_TRUE(player.waitForState("mode"));
    player.choose(kind.mode);
    // The state name alone is not enough here: solving needs open input and cards already on the
    // board.
    ASSERT_TRUE(player.waitFor([&] {
      return app.currentState() == "game" && app.director.inputOpen() && !app.game().boardState().cards.empty();
    }));
    // A fatal failure inside a helper only returns from that helper, so it has to be looked for
    // here to stop the test.
    ASSERT_FALSE(HasFatalFailure());
    for (int board = 1; board <= 4; ++board) {
      SCOPED_TRACE("board " + std::to_string(board));
      player.solveBoard();
      ASSERT_FALSE(HasFatalFailure());
      // No wait for input follows the fourth board, because the balloon party comes next.
      if (board < 4) {
        ASSERT_TRUE(player.waitForInput());
      }
    }
    const auto& balloons = app.game().reward().balloons().balloons();
    // Pressing starts only once an unpopped balloon has its y under the screen edge; earlier
    // presses could be spent with nothing in view.
    ASSERT_TRUE(player.waitFor([&] {
      for (const auto& balloon : balloons)
        if (!balloon.popped && balloon.image->y < app.geometry.screenEdgeY) return true;
      return false;
    }));
    const int before = app.game().rewards().popBalloonCount;
    for (int i = 0; i < 6; ++i) {
      player.press("select");
      player.wait(300);
    }
    EXPECT_GT(app.game().rewards().popBalloonCount, before) << "keys pop the balloons";
    ASSERT_TRUE(player.waitFor(
        [&] {
          // Cards with none yet matched tell a new board from the solved one.
          return app.director.inputOpen() && !app.game().boardState().cards.empty() &&
                 app.game().boardState().correctNum == 0;
        },
        40000))
        << "the next board comes after the party";
    player.press("back");
    ASSERT_TRUE(player.waitForState("select"));
    EXPECT_TRUE(player.scenario().missing().empty());
  }
}

// The name function is needed because gtest allows no spaces in a test name, and "Amazon FTV" has
// one.
INSTANTIATE_TEST_SUITE_P(Editions, RemoteJourneyTest, ::testing::Values("Amazon FTV", "Ouya"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return journeys::testName(info.param);
                         });

}  // namespace
