// The menu cursors and the board's hand on remote-driven devices: entrance and idle pulse, moves
// by focus order with the scale pulse, voice and alternating shake, the hand's placement and
// first showing, which key handler listens when, and the controls these devices never show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game/matching_game.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/select_screen.h"
#include "app/menus/title_screen.h"
#include "tests/app/remote_play_support.h"

namespace {

using remote_testing::RemotePlayer;
using testing_support::TempDir;

// Clips played since the audio log had `from` entries, as "clip@channel".
std::vector<std::string> playsSince(const flindle::Scenario& scenario, size_t from) {
  // Channel and order are kept in each string so that a test can compare clip, channel and
  // sequence in one equality. Log entries with another op are skipped, and a `from` equal to the
  // log's size gives an empty list.
  std::vector<std::string> plays;
  for (size_t i = from; i < scenario.audio().size(); ++i)
    if (scenario.audio()[i].op == "play")
      plays.push_back(scenario.audio()[i].clip + "@" + std::to_string(scenario.audio()[i].channel));
  return plays;
}

// Looks through the group's direct children and returns the first with that name. With no match it
// returns null, so assert on the result before dereferencing it if the name could be absent.
engine::ObjectRef button(const engine::GroupRef& group, const std::string& name) {
  for (const engine::ObjectRef& child : group->children())
    if (child->name == name) return child;
  return nullptr;
}

// Each test gets its own app and documents directory. A fatal failure in SetUp makes gtest skip
// the test body, so the bodies can take the select screen for granted.
struct RemoteMenuCursorsTest : ::testing::Test {
  // Starts on the settled select screen of a TV box.
  void SetUp() override {
    // waitForState also waits for input to open, not just for the state's name. Without that, the
    // key that follows could arrive while the screen's entrance still has input closed.
    ASSERT_TRUE(player.waitForState("title"));
    player.press("select");
    ASSERT_TRUE(player.waitForState("select"));
  }
  flindle::App& app() { return player.app(); }
  flindle::TitleElements& el() { return app().titleScreen().elements(); }
  // Must stay declared before `player`, whose initialiser takes it. Members are built in
  // declaration order and destroyed in reverse, so the directory also outlives the app that uses
  // it.
  TempDir documents;
  RemotePlayer player{documents, "Amazon FTV"};
};

TEST_F(RemoteMenuCursorsTest, TheSmallCursorRestsOnNumbersAndPulsesBetweenFullAndHalfAlpha) {
  // The button called "colors" is the numbers choice and "shapes" is the pictures choice, so read
  // these names as identifiers and not as descriptions.
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "colors");
  engine::ObjectRef numbers = button(app().selectScreen().group(), "colors");
  ASSERT_TRUE(numbers);
  EXPECT_FLOAT_EQ(app().chrome.smallCursor->x, numbers->x);
  EXPECT_FLOAT_EQ(app().chrome.smallCursor->y, numbers->y);
  EXPECT_NEAR(app().chrome.smallCursor->alpha, 1, 0.02) << "faded in by the time input opens";
  // One leg of the pulse lasts 1000 ms. From alpha 1 it passes (1 + 0.5) / 2 = 0.75 at 500 ms,
  // reaches 0.5 at 1000 ms, is back at 1 at 2000 ms and at 0.5 again at 3000 ms. Alpha moves
  // quickly at the midpoint, so the tolerance there is wider than at the ends.
  player.wait(500);
  EXPECT_NEAR(app().chrome.smallCursor->alpha, 0.75, 0.03);
  player.wait(500);
  EXPECT_NEAR(app().chrome.smallCursor->alpha, 0.5, 0.02);
  player.wait(1000);
  EXPECT_NEAR(app().chrome.smallCursor->alpha, 1, 0.02);
  player.wait(1000);
  EXPECT_NEAR(app().chrome.smallCursor->alpha, 0.5, 0.02) << "and on without end";
}

TEST_F(RemoteMenuCursorsTest, LeftAndRightSwitchTheTargetWithAPulseAndAShakeOnAlternatingChannels) {
  // Taken before the first key, so the list compared at the end covers every press of this test,
  // the silent up and down included.
  const size_t from = player.scenario().audio().size();
  for (const char* still : {"up", "down"}) player.press(still);
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "colors") << "up and down do nothing on the select screen";
  EXPECT_TRUE(playsSince(player.scenario(), from).empty());

  player.press("right");
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "shapes");
  engine::ObjectRef pictures = button(app().selectScreen().group(), "shapes");
  EXPECT_FLOAT_EQ(app().chrome.smallCursor->x, pictures->x);
  // The button and the cursor scale together: both are at 1.125 after 150 ms and back at 1 by 250
  // ms. Ending on 1 matters because any leftover scale would carry into the next move.
  player.wait(150);
  EXPECT_NEAR(pictures->xScale, 1.125, 0.01);
  EXPECT_NEAR(app().chrome.smallCursor->xScale, 1.125, 0.01);
  player.wait(100);
  EXPECT_FLOAT_EQ(pictures->xScale, 1);
  EXPECT_FLOAT_EQ(app().chrome.smallCursor->yScale, 1);
  // With two targets either direction wraps: right from "shapes" returns to "colors", and left
  // from "colors" goes to "shapes". No time passes between these two presses, so a move must also
  // work while the previous pulse is still running.
  player.press("right");
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "colors");
  player.press("left");
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "shapes");
  EXPECT_EQ(playsSince(player.scenario(), from),
            (std::vector<std::string>{"Audio/shake.mp3@30", "Audio/shake.mp3@31", "Audio/shake.mp3@30"}))
      << "no voice on the select screen";

  // Three moves from "colors" leave the cursor on "shapes". Choosing here therefore shows that
  // select follows the cursor and not the screen's starting target.
  player.press("select");
  EXPECT_EQ(app().currentState(), "match") << "the cursor's target is chosen";
  EXPECT_EQ(app().game().options().family, flindle::GameFamily::Pictures);
}

TEST_F(RemoteMenuCursorsTest, TheChooseScreensMoveByFocusOrderAndSpeakUnderTheVoiceOption) {
  player.press("select");
  ASSERT_TRUE(player.waitForState("match"));
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "groupsChosen");
  struct Step {
    const char* key;
    const char* target;
    const char* voice;  // clip@channel
  };
  // Presses each key and checks the new target and the exact sounds, the voice first and then the
  // shake. A null voice means that the shake alone is expected. The 250 ms at the end let the
  // scale pulse finish before the next key.
  auto walk = [&](const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.key);
      const size_t from = player.scenario().audio().size();
      player.press(step.key);
      EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), step.target);
      std::vector<std::string> expected;
      if (step.voice) expected.push_back(step.voice);
      // bumpChannel() is read after the press, when it already names the channel for the next
      // shake. The shake just played used the other one: if it now says 30, the clip went out on
      // 31.
      expected.push_back("Audio/shake.mp3@" + std::to_string(app().remote().bumpChannel() == 30 ? 31 : 30));
      EXPECT_EQ(playsSince(player.scenario(), from), expected);
      player.wait(250);
    }
  };
  // Down runs groups, numbers with groups, numbers and then wraps to groups; up from there wraps
  // back to numbers. The walk has to end on "numChosen", because the later select opens the range
  // screen from it.
  walk({{"down", "numGroupChosen", "Audio/numbersAndGroups.mp3@12"},
        {"down", "numChosen", "Audio/numbers.mp3@12"},
        {"down", "groupsChosen", "Audio/groups.mp3@12"},
        {"up", "numChosen", "Audio/numbers.mp3@12"}});
  const size_t from = player.scenario().audio().size();
  player.press("left");
  player.press("right");
  EXPECT_TRUE(playsSince(player.scenario(), from).empty()) << "left and right do nothing on the choose screens";
  engine::ObjectRef numbers = button(app().chooseGameScreen().group(), "numChosen");
  EXPECT_FLOAT_EQ(app().chrome.bigCursor->y, numbers->contentCenter().y);

  player.press("select");
  ASSERT_TRUE(player.waitForState("range"));
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "threeChosen");
  // Up from three wraps to ten and down returns to three, so the next down, with the voice off,
  // lands on five. That is the range the select below is expected to choose.
  walk({{"up", "tenChosen", "Audio/rangeButton3.mp3@12"}, {"down", "threeChosen", "Audio/rangeButton1.mp3@12"}});
  // The option is changed while the screen is up, so it has to be read at each move and not once
  // on entry. It is switched back on before the mode screen, whose walk expects voices again.
  app().savedData.setBool("enableVoice", false);
  walk({{"down", "fiveChosen", nullptr}});
  app().savedData.setBool("enableVoice", true);
  player.press("select");
  EXPECT_EQ(app().game().options().range, 5);
  ASSERT_TRUE(player.waitForState("mode"));
  // The mode screen speaks on channel 16, where the two screens before it use 12.
  walk({{"down", "showMeChosen", "Audio/showMe.mp3@16"}, {"down", "traditionalChosen", "Audio/flipIt3.mp3@16"}});

  // enableVoice is still true here, so an empty list shows that enableSounds silences the voice as
  // well as the shake.
  app().savedData.setBool("enableSounds", false);
  const size_t silent = player.scenario().audio().size();
  player.press("up");
  EXPECT_EQ(app().buttonDispatcher().currentCursorSelect(), "showMeChosen") << "with sound off the cursor still moves";
  EXPECT_TRUE(playsSince(player.scenario(), silent).empty());
}

TEST_F(RemoteMenuCursorsTest, TheBigCursorPulsesOnTheGameAndModeScreensButNotOnTheRangeScreen) {
  player.press("select");
  ASSERT_TRUE(player.waitForState("match"));
  player.wait(1000);
  EXPECT_NEAR(app().chrome.bigCursor->alpha, 0.5, 0.03) << "choose-a-game pulses";
  player.choose("numChosen");
  ASSERT_TRUE(player.waitForState("range"));
  // Sampling every 500 ms for 3 s would catch a pulse with legs of 1000 ms, since at least every
  // other sample would fall well below full alpha.
  for (int i = 0; i < 6; ++i) {
    player.wait(500);
    EXPECT_FLOAT_EQ(app().chrome.bigCursor->alpha, 1) << "the range screen's cursor stays opaque";
  }
  player.press("select");
  ASSERT_TRUE(player.waitForState("mode"));
  player.wait(1000);
  EXPECT_NEAR(app().chrome.bigCursor->alpha, 0.5, 0.03) << "the mode screen pulses again";
  player.press("select");
  // Checked with no wait after the key, so the cursor has to be hidden by the key press itself and
  // not by a fade.
  EXPECT_FLOAT_EQ(app().chrome.bigCursor->alpha, 0) << "a choice hides the cursor at once";
  // The pulse moves between 1 and 0.5, so one still running would have written a visible alpha
  // during these two seconds.
  player.wait(2000);
  EXPECT_FLOAT_EQ(app().chrome.bigCursor->alpha, 0) << "and its pulse has stopped";
}

TEST_F(RemoteMenuCursorsTest, EachKeyHandlerListensExactlyWhileItsScreensAreUp) {
  flindle::Remote& remote = app().remote();
  auto listening = [&] {
    // The order is the select screen's route, the choose screens' route and the board hand's
    // route. At most one is installed at each point checked below; two at once would let a single
    // key act twice.
    return std::vector<bool>{remote.menuCursors().selectRoute().isInstalled(),
                             remote.menuCursors().menuRoute().isInstalled(), remote.hand().route().isInstalled()};
  };
  using L = std::vector<bool>;
  EXPECT_EQ(listening(), (L{true, false, false})) << "select";
  player.press("select");
  // There is no wait before this check: the routes change within the key press, before the next
  // screen has settled. Going back differs, as no route is installed until the select screen is up
  // again.
  EXPECT_EQ(listening(), (L{false, true, false})) << "numbers chosen";
  ASSERT_TRUE(player.waitForState("match"));
  player.press("back");
  EXPECT_EQ(listening(), (L{false, false, false})) << "back to the select screen";
  ASSERT_TRUE(player.waitForState("select"));
  EXPECT_EQ(listening(), (L{true, false, false})) << "the select screen's entrance";
  player.press("select");
  ASSERT_TRUE(player.waitForState("match"));
  player.choose("numChosen");
  ASSERT_TRUE(player.waitForState("range"));
  EXPECT_EQ(listening(), (L{false, true, false})) << "range";
  player.press("select");
  ASSERT_TRUE(player.waitForState("mode"));
  player.press("select");
  EXPECT_EQ(listening(), (L{false, false, false})) << "into the game";
  ASSERT_TRUE(player.waitFor([&] { return app().currentState() == "game" && app().director.inputOpen(); }));
  EXPECT_EQ(listening(), (L{false, false, true})) << "the board";
  player.press("back");
  EXPECT_EQ(listening(), (L{false, false, false})) << "leaving the game";
  EXPECT_FLOAT_EQ(app().chrome.cursor->alpha, 0);
  ASSERT_TRUE(player.waitForState("select"));
  EXPECT_EQ(listening(), (L{true, false, false}));
}

TEST(RemoteHandTest, TheHandComesToSlotOneAfterTheDealAndPointsAtTheLowerOrUpperEdge) {
  TempDir documents;
  RemotePlayer player(documents, "Amazon FTV");
  player.playToNumbersUpToThree();
  // An ASSERT inside the helper returns from the helper alone, so the test has to look for its
  // failure here before it touches a board that may not exist.
  ASSERT_FALSE(HasFatalFailure());
  flindle::App& app = player.app();
  const engine::ImageRef& hand = app.chrome.cursor;
  flindle::CardRecord& first = *app.game().boardState().card(1);
  // fx and fy are fractions of the card's size measured from its centre, with y growing downwards.
  // For a card 100 high, 0.5 is 50 below the centre, on the lower edge, and -0.52 is 52 above it,
  // just past the upper edge. localToContent then applies the card's own placement.
  auto expectedPoint = [](const flindle::CardRecord& card, float fx, float fy) {
    engine::Bounds b = card.view->localBounds();
    return card.view->localToContent({b.center().x + fx * b.width(), b.center().y + fy * b.height()});
  };
  engine::Point resting = expectedPoint(first, 0.37f, 0.5f);
  EXPECT_NEAR(hand->x, resting.x, 0.01);
  EXPECT_NEAR(hand->y, resting.y, 0.01);
  EXPECT_EQ(app.game().boardState().targetCard, 1);
  EXPECT_EQ(app.remote().hand().currentCardSelected(), 1);

  // A pick fades the hand out; once the card floats it comes back on the first card in play.
  player.press("select");
  player.wait(100);
  EXPECT_FLOAT_EQ(hand->alpha, 0);
  ASSERT_TRUE(player.waitForInput());
  ASSERT_TRUE(first.selected);
  EXPECT_EQ(app.remote().hand().currentCardSelected(), 2) << "the raised card is passed over";
  player.wait(100);
  EXPECT_FLOAT_EQ(hand->alpha, 1);
  engine::Point second = expectedPoint(*app.game().boardState().card(2), 0.37f, 0.5f);
  EXPECT_NEAR(hand->x, second.x, 0.01);

  // Pictures are written when this variable names a directory; the checks are the same without it.
  const char* shots = std::getenv("FLINDLE_REMOTE_SCREENSHOTS");
  std::string error;
  if (shots) player.scenario().screenshot(std::string(shots) + "/hand-resting.png", error);

  // On a raised card the hand points at its upper edge.
  app.remote().hand().placeOn(1);
  if (shots) player.scenario().screenshot(std::string(shots) + "/hand-raised.png", error);
  engine::Point raised = expectedPoint(first, 0.41f, -0.52f);
  EXPECT_NEAR(hand->x, raised.x, 0.01);
  EXPECT_NEAR(hand->y, raised.y, 0.01);
  // placeOn moves the picture and targetCard, but the hand's own card is still 2. The key below
  // relies on that difference to bring the hand back.
  EXPECT_EQ(app.game().boardState().targetCard, 1);

  // A key that does not move puts the hand back on its own card, without a sound.
  const size_t from = player.scenario().audio().size();
  player.press("buttonY");
  EXPECT_NEAR(hand->x, second.x, 0.01);
  EXPECT_EQ(app.game().boardState().targetCard, 2);
  EXPECT_TRUE(playsSince(player.scenario(), from).empty());
  EXPECT_TRUE(app.game().boardState().chosen == std::vector<int>{1}) << "buttonY picks nothing";
}

TEST(RemoteHandTest, OnOuyaButtonBOnTheBoardLeavesTheGameAndPicksNothing) {
  TempDir documents;
  RemotePlayer player(documents, "Ouya");
  player.playToNumbersUpToThree();
  ASSERT_FALSE(HasFatalFailure());
  flindle::App& app = player.app();
  // Sends the down phase alone, so leaving must not depend on the key's release. The empty
  // `chosen` below shows that the hand did not also take the key as a pick.
  player.scenario().key("buttonB", 0, "down");
  EXPECT_EQ(app.currentState(), "select") << "the dispatcher listens first and takes it as back";
  EXPECT_TRUE(app.game().boardState().chosen.empty());
}

TEST(RemoteHandTest, ShowCursorWithNoCardInPlayOpensInputAndLeavesTheHand) {
  TempDir documents;
  RemotePlayer player(documents, "Ouya");
  player.playToNumbersUpToThree();
  ASSERT_FALSE(HasFatalFailure());
  flindle::App& app = player.app();
  const engine::ImageRef& hand = app.chrome.cursor;
  // A card with alpha 0 counts as out of play, so this empties the board for the hand without
  // removing any records.
  for (flindle::CardRecord& card : app.game().boardState().cards) card.view->alpha = 0;
  const float x = hand->x, y = hand->y, alpha = hand->alpha;
  // Input is open once the board has been reached. Closing it first makes the later check prove
  // that showCursor opened it.
  app.director.closeInput();
  app.game().showCursor();
  EXPECT_TRUE(app.director.inputOpen());
  // Exact comparison is intended: the hand must be left untouched, not put back at nearly the same
  // place.
  EXPECT_EQ(hand->x, x);
  EXPECT_EQ(hand->y, y);
  EXPECT_EQ(hand->alpha, alpha);
}

TEST(RemoteDevicesTest, ShowNoParentsPromotionBackOrPeekControlAndNoUpfrontOffer) {
  struct Device {
    const char* edition;
    const char* model;
  };
  // The "Amazon" edition on a Fire TV would greet a fresh launch with the promotion offer elsewhere.
  for (const Device& d : {Device{"Amazon FTV", "Desktop"}, Device{"Ouya", "Desktop"}, Device{"Amazon", "AFTMM"}}) {
    SCOPED_TRACE(d.edition);
    TempDir documents;
    RemotePlayer player(documents, d.edition, d.model);
    // The third device has a plain edition and counts as remote-driven through its model, so this
    // guards the setup that the rest of the loop relies on.
    ASSERT_TRUE(player.app().isRemoteDriven());
    flindle::Scenario& scenario = player.scenario();
    auto noneShown = [&](const char* where) {
      for (const char* name : {"openParentsMenu", "promo", "back", "peekButton"})
        EXPECT_FALSE(scenario.findTouchable(name)) << name << " on " << where;
    };
    // The result is not needed: if the title does not come, the next check reports which state
    // came instead.
    player.waitForState("title");
    EXPECT_EQ(player.app().currentState(), "title") << "no upfront offer on a fresh launch";
    noneShown("the title");
    player.playToNumbersUpToThree();
    ASSERT_FALSE(HasFatalFailure());
    noneShown("the board");
  }
}

}  // namespace
