/*
 * Plays boards through taps and keys and checks what follows: turning, floating, comparing,
 * removing a pair or turning it back, and ending the board. The fixture forwards to a game
 * scenario, and most cases deal a board, tap cards by id, let simulated time pass and then read
 * card records, views and the audio log. The log keeps growing, so a test notes its size first and
 * looks at later entries alone. Many waits are chosen to land between two steps of an animation,
 * so a change to the game's timing can break a check that does not mention time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "engine/input/event.h"
#include "tests/app/game_scenario.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::App;
using flindle::BoardState;
using flindle::CardRecord;
using flindle::GameOptions;
using flindle::Scenario;
using testing_support::appSetup;
using testing_support::TempDir;

using game_testing::game;

// One entry of the audio log cut down to clip and channel. The defaulted comparison lets whole
// vectors be compared at once, order included.
struct Played {
  std::string clip;
  int channel;
  bool operator==(const Played&) const = default;
};

// Lets a failed comparison print the clip and channel instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Played& p) { return out << p.clip << "@" << p.channel; }

// The game scenario as a fixture, its scenario at hand as `scenario_`.
class PlayTest : public ::testing::Test {
 protected:
  App& app() { return game_.app(); }
  BoardState& board() { return game_.board(); }
  CardRecord& card(int id) { return game_.card(id); }
  void deal(const GameOptions& options, int layout, bool waitForCards = true) {
    game_.deal(options, layout, waitForCards);
  }
  void tapCard(int id) { game_.tapCard(id); }
  int partnerOf(int id) { return game_.partnerOf(id); }
  std::pair<int, int> mismatchedCards() { return game_.mismatchedCardsWithTheHighestPair(); }
  void solveBoard() { game_.solveBoard(1000); }
  // Takes a log index noted earlier, not a time. Entries with another operation are dropped, so
  // expected lists hold plays alone.
  std::vector<Played> playsSince(size_t from) {
    std::vector<Played> plays;
    for (size_t i = from; i < scenario_.audio().size(); ++i)
      if (scenario_.audio()[i].op == "play") plays.push_back({scenario_.audio()[i].clip, scenario_.audio()[i].channel});
    return plays;
  }
  const std::string& documents() const { return game_.documents(); }

  // Must stay declared before scenario_, which is a reference initialised from it; members are
  // built in the order of declaration.
  game_testing::GameScenario game_;
  Scenario& scenario_ = game_.scenario();
};

TEST_F(PlayTest, AFoundPairTurnsUpFloatsHopsBurstsAndIsCounted) {
  deal(game(1, 3, 2), 1);
  const int first = 1, second = partnerOf(1);
  size_t from = scenario_.audio().size();
  tapCard(first);
  EXPECT_FALSE(card(first).view->hasTouchListener()) << "a picked card takes no more taps";
  // After 450 ms the card has turned up and begun to float, which the checks below rely on.
  scenario_.waitMs(450);
  EXPECT_TRUE(card(first).face);
  EXPECT_TRUE(card(first).selected);
  EXPECT_TRUE(card(first).shadow);
  EXPECT_NE(card(first).view->y, card(first).initY) << "the first card floats";
  // The card moves between frames, so the shadow's offset is checked on three of them to show that
  // it keeps up.
  for (int frame = 0; frame < 3; ++frame) {
    scenario_.frames(1);
    const CardRecord& floating = card(first);
    EXPECT_FLOAT_EQ(floating.shadow->y, floating.view->y + 4.75f) << "the shadow follows its card";
    EXPECT_FLOAT_EQ(floating.shadow->x, floating.view->x + 3.1f);
    EXPECT_FLOAT_EQ(floating.shadow->rotation, floating.view->rotation);
    EXPECT_FLOAT_EQ(floating.shadow->alpha, 0.75f);
  }
  {
    // Directly under its card.
    const auto& children = app().game().groups().cardGroup->children();
    auto at = std::find(children.begin(), children.end(), card(first).view);
    // An assertion and not an expectation, because the line below reads the element before this
    // one.
    ASSERT_NE(at, children.begin());
    EXPECT_EQ(*(at - 1), card(first).shadow);
    EXPECT_EQ(at + 1, children.end()) << "the picked card is on top";
  }
  EXPECT_EQ(board().chosen, std::vector<int>{first});
  EXPECT_FALSE(board().automaticPeek);

  tapCard(second);
  scenario_.waitMs(120);
  EXPECT_EQ(card(first).view->y, card(first).initY) << "the first card settled when its partner was picked";
  EXPECT_EQ(card(first).view->rotation, 0);
  EXPECT_FALSE(card(first).selected);
  scenario_.waitMs(200);
  EXPECT_TRUE(card(first).removing);
  EXPECT_TRUE(board().chosen.empty());
  // Now 120 + 200 + 350 = 670 ms after the second tap. The pair was already marked as removing at
  // 320 ms, and by this point both views have faded out.
  scenario_.waitMs(350);
  EXPECT_EQ(card(first).view->alpha, 0);
  EXPECT_EQ(card(second).view->alpha, 0);
  EXPECT_EQ(card(second).shadow->alpha, 0);
  EXPECT_EQ(board().correctNum, 1);
  EXPECT_TRUE(app().director.inputOpen());
  EXPECT_EQ(app().game().particles().liveCount(), 20u);
  const std::string voice1 = card(first).sound->resourceName, voice2 = card(second).sound->resourceName;
  // The order matters: each pick plays its flip and then its voice, on channel 9 and then 10, and
  // the two sounds of the found pair come last.
  EXPECT_EQ(playsSince(from), (std::vector<Played>{{"Audio/flip.mp3", 20},
                                                   {voice1, 9},
                                                   {"Audio/flip.mp3", 20},
                                                   {voice2, 10},
                                                   {"Audio/corner.mp3", 14},
                                                   {"Audio/pop1.mp3", 13}}));
  scenario_.waitMs(500);
  EXPECT_TRUE(board().automaticPeek) << "hints re-armed once nothing is picked";
  scenario_.waitMs(2500);
  EXPECT_EQ(app().game().particles().liveCount(), 0u) << "bursts leave once far below the screen";
  EXPECT_FALSE(app().game().particles().isUpdating());
}

TEST_F(PlayTest, AMismatchTurnsBackAfterTheDelayOfItsLargerPair) {
  struct Case {
    GameOptions options;
    int layout;
  };
  const Case cases[] = {
      {game(1, 3, 2), 5}, {game(1, 10, 2), 13}, {game(3, 10, 2), 14}, {game(4, {}, 2), 9}, {game(5, {}, 2), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("game ") + c.options.game->name + " layout " + std::to_string(c.layout));
    deal(c.options, c.layout);
    auto [a, b] = mismatchedCards();
    // The cards belong to two pairs with different delays, and the larger pair number decides.
    // Pairs count from 1, so pair 3 reads index 2 of the table; picture games use a flat 500 ms
    // instead.
    int larger = std::max(card(a).pair, card(b).pair);
    double delay = c.options.family == flindle::GameFamily::Pictures
                       ? 500
                       : app().game().timing().showCardsDelayNum[static_cast<size_t>(larger - 1)];
    if (c.options.range == 3) {
      EXPECT_EQ(delay, 300);
    }
    tapCard(a);
    scenario_.waitMs(150);
    tapCard(b);
    ASSERT_EQ(board().chosen, (std::vector<int>{a, b}));
    // The clock starts at the second tap, since the comparison waits for that card and not for the
    // first.
    const double tapped = scenario_.engine().nowMs();
    double turnedBack = -1;
    bool wasUp = false;
    for (int frame = 0; frame < 200 && turnedBack < 0; ++frame) {
      scenario_.frames(1);
      // The card starts face down, so without this flag the first frame would already pass for the
      // turn back.
      wasUp = wasUp || card(b).face;
      if (wasUp && !card(b).face) turnedBack = scenario_.engine().nowMs() - tapped;
    }
    EXPECT_EQ(board().showCardsDelay, delay);
    // The pick takes 300 ms, then the delay, then the squash of 50 ms.
    EXPECT_NEAR(turnedBack, 300 + delay + 50, 34) << "delay " << delay;
    scenario_.waitMs(120);
    for (int id : {a, b}) {
      EXPECT_FALSE(card(id).face);
      EXPECT_FALSE(card(id).shadow);
      EXPECT_TRUE(card(id).view->hasTouchListener());
      EXPECT_FLOAT_EQ(card(id).view->xScale, 1);
      EXPECT_FLOAT_EQ(card(id).view->yScale, 1);
    }
    EXPECT_TRUE(board().chosen.empty());
    EXPECT_TRUE(board().floaters.empty());
  }
}

TEST_F(PlayTest, ThreeQuickTapsCompareTheFirstTwoAndKeepTheThirdUp) {
  deal(game(1, 3, 2), 5);
  auto [a, b] = mismatchedCards();
  int c = 0;
  // The third card must not match the first, but it may be the partner of the second. That does no
  // harm, because the second card is face down and tappable again by the time the partner is
  // tapped.
  for (const CardRecord& other : board().cards)
    if (other.id != a && other.id != b && other.pair != card(a).pair) c = other.id;
  ASSERT_NE(c, 0);
  tapCard(a);
  // Two frames, about 33 ms, so each tap arrives while the card before it is still popping.
  scenario_.frames(2);
  tapCard(b);
  scenario_.frames(2);
  tapCard(c);
  bool firstFloated = false;
  // The flag is sampled on every one of the 120 frames, because a short float would be gone by the
  // final check.
  for (int frame = 0; frame < 120; ++frame) {
    scenario_.frames(1);
    firstFloated = firstFloated || card(a).selected;
  }
  EXPECT_FALSE(firstFloated) << "its partner came before its pop ended";
  EXPECT_EQ(board().chosen, std::vector<int>{c});
  EXPECT_TRUE(card(c).face);
  EXPECT_TRUE(card(c).selected) << "the third card waits, floating, for its partner";
  EXPECT_FALSE(card(a).face);
  EXPECT_FALSE(card(b).face);
  EXPECT_TRUE(card(a).view->hasTouchListener());
  // Its partner completes the next pair.
  tapCard(partnerOf(c));
  scenario_.waitMs(1000);
  EXPECT_EQ(board().correctNum, 1);
  EXPECT_TRUE(card(c).removing);
}

TEST_F(PlayTest, ATapDuringTheSlideInEndsTheSlideAtOnce) {
  deal(game(1, 5, 2), 9, false);
  // Chosen so that the cards already take taps while their group is still moving; the two checks
  // that follow confirm both halves.
  scenario_.waitMs(580);
  ASSERT_TRUE(card(3).view->hasTouchListener());
  EXPECT_GT(app().game().groups().cardGroup->x, board().cardTransTargetX + 0.5f) << "still sliding";
  tapCard(3);
  EXPECT_EQ(app().game().groups().cardGroup->x, board().cardTransTargetX);
  // Checked again later, because a slide still running would move the group away from its target.
  scenario_.waitMs(200);
  EXPECT_EQ(app().game().groups().cardGroup->x, board().cardTransTargetX);
  EXPECT_TRUE(card(3).face);
}

TEST_F(PlayTest, ShowMeLetsAWrongPairGoAndTheNextPickWaitsForTheLatestDelay) {
  deal(game(1, 5, 1), 9);
  EXPECT_TRUE(board().showAllCards);
  for (const CardRecord& c : board().cards) EXPECT_TRUE(c.face) << "show-me deals face up";
  // The face flags only record picks in show-me mode.
  auto [a, b] = mismatchedCards();
  size_t from = scenario_.audio().size();
  tapCard(a);
  EXPECT_TRUE(card(a).shadow);
  scenario_.waitMs(150);
  tapCard(b);
  const double tapped = scenario_.engine().nowMs();
  while (!board().chosen.empty() && scenario_.engine().nowMs() - tapped < 2000) scenario_.frames(1);
  // With no earlier mismatch the pair is released about 100 ms after the second tap. The tolerance
  // is slightly more than one frame.
  EXPECT_NEAR(scenario_.engine().nowMs() - tapped, 100, 20) << "no wait before the first mismatch";
  scenario_.waitMs(150);
  for (int id : {a, b}) {
    EXPECT_TRUE(card(id).view->hasTouchListener());
    EXPECT_FALSE(card(id).shadow);
    EXPECT_FLOAT_EQ(card(id).view->xScale, 1);
    EXPECT_EQ(card(id).view->kind(), engine::ObjectKind::Group) << "still showing its face";
  }
  auto plays = playsSince(from);
  ASSERT_EQ(plays.size(), 4u);
  // In show-me mode the voice comes before the flip sound, the reverse of a pick on a face-down
  // board.
  EXPECT_EQ(plays[0], (Played{card(a).sound->resourceName, 9}));
  EXPECT_EQ(plays[1], (Played{"Audio/flip.mp3", 20}));
  // After a mismatch, a face-up pick is compared only after that mismatch's delay.
  const double delay = board().showCardsDelay;
  EXPECT_GE(delay, 300);
  tapCard(a);
  scenario_.waitMs(150);
  tapCard(partnerOf(a));
  const double again = scenario_.engine().nowMs();
  while (!card(a).removing && scenario_.engine().nowMs() - again < 3000) scenario_.frames(1);
  // The earlier mismatch's delay is added even though this pair matches: with a delay of 300 ms
  // the removal starts about 400 ms after the tap.
  EXPECT_NEAR(scenario_.engine().nowMs() - again, 100 + delay, 20);
}

TEST_F(PlayTest, TheLastPairEndsTheBoardWithTheCrowdOrTheClapAndTheNextLayer) {
  struct Case {
    int reward;
    std::string clip;
    float volume;
  };
  const Case cases[] = {{0, "Audio/soundShortClap.mp3", 0.5f},
                        {1, "Audio/soundShortClap.mp3", 0.5f},
                        {2, "Audio/soundShortClap.mp3", 0.5f},
                        {3, "Audio/crowdAmazed.mp3", 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("reward " + std::to_string(c.reward));
    int completions = 0;
    // Takes the place of the praise sequence, so the finished board's state stays as it is for the
    // checks and the calls can be counted.
    app().game().goodJobSequence = [&] { ++completions; };
    deal(game(4, {}, 2), 2);
    app().game().rewards().reward = c.reward;
    // Silenced first, so a volume of 1 found afterwards must have been set by finishing this
    // board.
    for (int channel : {2, 3, 4}) app().engine().mixer().setVolume(channel, 0);
    const auto levelOrder = board().levelOrder;
    size_t from = scenario_.audio().size();
    solveBoard();
    EXPECT_EQ(board().correctNum, board().totalPairs);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(app().director.inputOpen()) << "controls stay off until the next board";
    // Finishing a board drops the front entry of levelOrder, which leaves the next layout at the
    // front.
    EXPECT_EQ(board().levelOrder, std::vector<int>(levelOrder.begin() + 1, levelOrder.end()));
    auto plays = playsSince(from);
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back(), (Played{c.clip, 15}));
    EXPECT_FLOAT_EQ(app().engine().mixer().volume(15), c.volume);
    // Rewards 0, 1 and 2 bring up channels 2, 3 and 4 respectively. Reward 3 matches no layer, so
    // all three stay at 0 and the crowd sound marks it instead.
    for (int layer = 0; layer < 3; ++layer)
      EXPECT_EQ(app().engine().mixer().volume(2 + layer), layer == c.reward ? 1.0f : 0.0f) << "channel " << 2 + layer;
  }
}

TEST_F(PlayTest, AFinishedBoardIsFollowedByTheNextLayoutAfterThePraise) {
  deal(game(1, 3, 2), 2);
  const std::vector<int> order = board().levelOrder;
  // The check after the praise reads order[1], so two layouts at least are required.
  ASSERT_GE(order.size(), 2u);
  solveBoard();
  EXPECT_EQ(app().game().rewards().reward, 1);
  scenario_.waitMs(1000);
  EXPECT_EQ(board().layout, order[1]);
  EXPECT_EQ(board().correctNum, 0);
  // Gives the new board's cards time to slide in before the tap.
  scenario_.waitMs(720);
  tapCard(1);
  scenario_.waitMs(400);
  EXPECT_TRUE(card(1).face) << "the next board plays";
}

TEST_F(PlayTest, ABoardWithSoundOffIsSilentAndWithSoundOnSpeaksEveryCard) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    app().savedData.setBool("enableSounds", soundOn);
    deal(game(2, 3, 2), 1);
    size_t from = scenario_.audio().size();
    std::vector<Played> expected;
    // Read from the game and not assumed to be 9, because the second pass may start wherever the
    // first one left the pool.
    int voiceChannel = app().game().channels().currentCardChannel;
    for (int id : {1, partnerOf(1)}) {
      expected.push_back({"Audio/flip.mp3", 20});
      expected.push_back({card(id).sound->resourceName, voiceChannel});
      // The voices cycle through channels 9, 10 and 11: starting at 10, two picks use 10 and 11
      // and leave the pool at 9.
      voiceChannel = voiceChannel == 11 ? 9 : voiceChannel + 1;
      tapCard(id);
      scenario_.waitMs(400);
    }
    scenario_.waitMs(1000);
    expected.push_back({"Audio/corner.mp3", 14});
    expected.push_back({"Audio/pop1.mp3", 13});
    EXPECT_EQ(playsSince(from), soundOn ? expected : std::vector<Played>{});
    EXPECT_EQ(app().game().channels().currentCardChannel, voiceChannel) << "the pool moves on with sound off too";
    EXPECT_EQ(board().correctNum, 1);
  }
}

TEST_F(PlayTest, EveryGameIsPlayedToTheEndInBothModesWithNothingMissing) {
  for (int mode : {1, 2}) {
    for (int match = 1; match <= 5; ++match) {
      SCOPED_TRACE("game " + std::to_string(match) + " mode " + std::to_string(mode));
      // Games 1 to 3 take a range and games 4 and 5 take none. Layouts 14 and 17 both hold five
      // pairs, so one expected count serves every game.
      deal(game(match, match <= 3 ? std::optional<int>(10) : std::nullopt, mode), match <= 3 ? 14 : 17);
      solveBoard();
      EXPECT_EQ(board().correctNum, board().totalPairs);
      EXPECT_EQ(board().totalPairs, 5);
    }
  }
  for (const std::string& path : scenario_.missing()) ADD_FAILURE() << "missing " << path;
}

TEST_F(PlayTest, NothingRunsForARemovedBoard) {
  enum class Moment { SlidingIn, TurningUp, WaitingToTurnBack, Hopping };
  for (Moment moment : {Moment::SlidingIn, Moment::TurningUp, Moment::WaitingToTurnBack, Moment::Hopping}) {
    SCOPED_TRACE(static_cast<int>(moment));
    // For the first moment the deal must not wait for the cards, or the slide would be over before
    // the board is cleared.
    deal(game(1, 10, 2), 14, moment != Moment::SlidingIn);
    auto [a, b] = mismatchedCards();
    if (moment == Moment::SlidingIn) scenario_.waitMs(300);
    if (moment == Moment::TurningUp) {
      tapCard(a);
      // 70 ms into a pick the card is still turning.
      scenario_.waitMs(70);
    }
    if (moment == Moment::WaitingToTurnBack) {
      tapCard(a);
      scenario_.waitMs(120);
      tapCard(b);
      // 330 ms is just past the 300 ms a pick takes, so the pair has been compared and is waiting
      // out its delay. The assertion guards the timing: if it moved, the case would no longer test
      // this moment.
      scenario_.waitMs(330);
      ASSERT_TRUE(card(a).flipping);
    }
    if (moment == Moment::Hopping) {
      tapCard(a);
      scenario_.waitMs(120);
      tapCard(partnerOf(a));
      scenario_.waitMs(400);
      ASSERT_TRUE(card(a).removing);
    }
    app().game().board().clearBoard();
    // Noted after the board is cleared, so any sound from a callback that outlives the board makes
    // the log longer.
    size_t from = scenario_.audio().size();
    const int found = board().correctNum;
    // Long enough for the turns, delays, hops and bursts of the old board to have shown themselves
    // if they were still running.
    scenario_.waitMs(3000);
    EXPECT_EQ(scenario_.audio().size(), from) << "no voice, turn, burst or clap";
    EXPECT_EQ(board().correctNum, found);
    EXPECT_EQ(app().game().particles().liveCount(), 0u);
    EXPECT_TRUE(board().cards.empty());
    EXPECT_FALSE(app().game().play().isFloatRunning());
    EXPECT_TRUE(app().game().groups().cardGroup->isRemoved());
  }
}

TEST(CardKeysTest, RemoteBuildsPickTheCardUnderTheCursorByKey) {
  struct Case {
    const char* edition;
    bool normalised;
  };
  for (const Case& c : {Case{"Ouya", false}, Case{"Amazon FTV", true}}) {
    SCOPED_TRACE(c.edition);
    // Declared before the scenario, so the folder outlives the app that uses it.
    TempDir documents;
    Scenario scenario(appSetup(documents.path(), c.edition));
    scenario.waitMs(1200);
    App& app = scenario.app();
    ASSERT_TRUE(app.isRemoteDriven());
    app.game().begin(game(1, 3, 2));
    // The cards have arrived by now but the controls follow 700 ms later, so this wait and the
    // next fall on either side of that point.
    scenario.waitMs(720);
    EXPECT_FALSE(app.game().boardState().peekButton && app.game().boardState().peekButton->alpha > 0)
        << "no peek button on a remote";
    EXPECT_FALSE(app.director.inputOpen()) << "controls come 700 ms after the cards on a remote";
    scenario.waitMs(600);
    ASSERT_TRUE(app.director.inputOpen());
    // One edition gets its keys as ready-made named events, the other as raw key presses. Both
    // must lead to the same pick, so the test body uses this helper for either.
    auto press = [&](const std::string& keyName) {
      if (c.normalised) {
        engine::Event event{"onFTVKey"};
        event.fields["keyName"] = keyName;
        event.fields["phase"] = "began";
        app.engine().events().dispatch(event);
      } else {
        scenario.key(keyName, 0, "down");
      }
    };
    // ("back" and "menu" are the dispatcher's: they leave the game.)
    for (const char* ignored : {"right", "up", "buttonY", "mediaPlayPause"}) press(ignored);
    EXPECT_TRUE(app.game().boardState().chosen.empty()) << "moving keys pick nothing";
    ASSERT_TRUE(app.director.inputOpen());
    // The cursor's moves decide the card under it.
    const int underCursor = app.game().boardState().targetCard;
    ASSERT_NE(underCursor, 0);
    press(c.normalised ? "select" : "buttonA");
    EXPECT_EQ(app.game().boardState().chosen, std::vector<int>{underCursor});
    EXPECT_FALSE(app.director.inputOpen()) << "a pick closes the controls until the cursor is back";
    // Pointing at another card means that a key which got through would normally show up as a
    // change in the chosen list.
    app.game().boardState().targetCard = 3;
    press(c.normalised ? "select" : "buttonA");
    EXPECT_EQ(app.game().boardState().chosen, std::vector<int>{underCursor}) << "no key while the controls are closed";
    // The float begins about 300 ms after the pick and the cursor returns 150 ms later, near 450
    // ms. The checks at 430 and 470 ms enclose that moment.
    scenario.waitMs(430);
    EXPECT_FALSE(app.director.inputOpen());
    scenario.waitMs(40);
    EXPECT_TRUE(app.director.inputOpen()) << "the cursor is back 150 ms after the card began to float";
    EXPECT_TRUE(app.game().boardState().card(underCursor)->selected);
  }
}

TEST_F(PlayTest, TheDumpListsEveryCardWithItsCentre) {
  deal(game(4, {}, 2), 3);
  engine::Json dump = scenario_.dump();
  ASSERT_EQ(dump["cards"].size(), 4u);
  for (const auto& entry : dump["cards"]) {
    // Each entry is matched to its card by id, so the order of the dump does not matter.
    const CardRecord& c = card(entry["id"].get<int>());
    EXPECT_EQ(entry["name"], c.pictureName);
    EXPECT_EQ(entry["picture"], "picture");
    EXPECT_EQ(entry["pair"], c.pair);
    EXPECT_EQ(entry["face"], false);
    engine::Point centre = c.view->contentCenter();
    EXPECT_NEAR(entry["cx"].get<double>(), centre.x, 0.01);
    EXPECT_NEAR(entry["cy"].get<double>(), centre.y, 0.01);
    EXPECT_EQ(entry["sound"], c.sound->resourceName);
  }
}

TEST_F(PlayTest, ANewGameDealtOverAnUnfinishedBoardStartsClean) {
  deal(game(1, 5, 2), 9);
  tapCard(1);
  scenario_.waitMs(450);
  // The old float has to be running here, or the new deal would have nothing to clean up.
  ASSERT_TRUE(app().game().play().isFloatRunning());
  // A new game straight over the floating card: no leftover peek button, and floating works again.
  app().game().begin(game(4, {}, 2));
  scenario_.waitMs(720);
  // Counts by name among the root's children: two would mean that the old board's button was left
  // behind.
  size_t peekButtons = 0;
  for (const auto& object : app().engine().display().root().children())
    if (object->name == "peekButton") ++peekButtons;
  EXPECT_EQ(peekButtons, 1u);
  tapCard(1);
  scenario_.waitMs(450);
  EXPECT_TRUE(card(1).selected);
  EXPECT_TRUE(app().game().play().isFloatRunning());
  // The running flag alone could be left over from the old board, so actual movement over three
  // frames is checked too.
  float y = card(1).view->y;
  scenario_.frames(3);
  EXPECT_NE(card(1).view->y, y) << "the new board's first card floats";
}

// Pictures of a dealt board for a person to look at; written where FLINDLE_SHOT_DIR points.
TEST_F(PlayTest, ScreenshotsOfDealtBoards) {
  const char* dir = std::getenv("FLINDLE_SHOT_DIR");
  std::string folder = dir ? dir : documents();
  std::string error;
  deal(game(1, 10, 2), 14);
  EXPECT_TRUE(scenario_.screenshot(folder + "/board-10-face-down.png", error)) << error;
  for (int match = 1; match <= 5; ++match) {
    deal(game(match, match <= 3 ? std::optional<int>(10) : std::nullopt, 1), match == 4 ? 15 : 13);
    EXPECT_TRUE(scenario_.screenshot(folder + "/show-me-game-" + std::to_string(match) + ".png", error)) << error;
  }
  deal(game(3, 5, 2), 9);
  tapCard(1);
  scenario_.waitMs(400);
  tapCard(partnerOf(1));
  // At 720 ms after the second tap the pair has faded out, while its burst is still on the screen.
  scenario_.waitMs(720);
  EXPECT_TRUE(scenario_.screenshot(folder + "/found-pair-burst.png", error)) << error;
}

}  // namespace
