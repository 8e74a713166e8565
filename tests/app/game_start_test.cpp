/*
 * Drives the whole app in simulated time and checks how a game starts and how it is left. The
 * fixture supplies the app, the clock and the audio log; a test sets options, calls the game start
 * code, steps frames or waits in milliseconds, then reads the board, the text lines, the mixer
 * volumes or the log. Audio checks work from a mark taken beforehand, so the mark has to be set
 * before the action under test. The later tests leave a game at many different moments and compare
 * what is still running with what an idle board leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/menus/select_screen.h"
#include "tests/app/game_scenario.h"

namespace {

using game_testing::game;
using game_testing::GameScenario;

// A snapshot of the work the engine still has queued or running. Something a closed game forgot to
// cancel shows up here as a higher number, even when nothing on the screen gives it away.
struct Counts {
  size_t timers, tweens, listeners;
  bool operator==(const Counts&) const = default;
};

// Inheriting from GameScenario gives each test its own app and lets it call helpers such as
// deal(), board() and tapCard() directly.
class GameStartTest : public ::testing::Test, public GameScenario {
 protected:
  // The mode screen has just slid out with these options chosen.
  void startInstruction(const flindle::GameOptions& options) {
    // The options go in first because the instruction's text and voice, and the deal that follows,
    // depend on the chosen game.
    app().game().options() = options;
    app().director.show(flindle::Screen::Game);
    app().game().gameStart().showInstruction();
  }
  // What the back action does before it hands the board over.
  void leaveGame() {
    // The order matters: input is shut and the state is already Select when closeGameScreen()
    // runs, so the board is taken down under the same conditions as after a real back press.
    app().director.closeInput();
    app().director.show(flindle::Screen::Select);
    app().game().hints().stopCountTime();
    app().game().gameStart().closeGameScreen();
  }
  Counts counts() {
    engine::Engine& e = scenario().engine();
    return {e.timers().pendingCount(), e.tweens().runningCount(), e.frameListeners().count()};
  }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.timers << " timers, " << c.tweens << " tweens, " << c.listeners << " listeners";
}

TEST_F(GameStartTest, EachGameShowsAndSpeaksItsInstructionThenDealsTheFirstBoard) {
  // Both times are milliseconds after showInstruction() is called: when the voice is first played
  // and when the board first holds cards.
  struct Case {
    int match;
    const char* topLine;
    const char* middleLine;
    const char* bottomLine;
    const char* voice;
    double voiceAt, dealAt;
  };
  // Games 1 and 4 speak at 1600 ms, after the middle line may appear at 1300 ms; the other three
  // speak at once. Game 2 deals at 4400 ms, 800 ms later than the rest.
  const Case cases[] = {
      {1, "", "Match the number cards!", "", "Audio/numbersInstructions.mp3", 1600, 3600},
      {2, "Match the number card", "to the picture card with", "the same number of items!",
       "Audio/numbersAndGroupsInstructions.mp3", 0, 4400},
      {3, "Match picture cards", "that have the same", "number of items!", "Audio/groupsInstructions.mp3", 0, 3600},
      {4, "", "Match the picture cards!", "", "Audio/picturesInstructions.mp3", 1600, 3600},
      {5, "Match picture cards", "that have the", "same color!", "Audio/sameColorsInstructions.mp3", 0, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.match));
    // A new app for each game keeps the earlier game's cards, text and audio log out of the
    // timings.
    GameScenario fresh;
    flindle::App& app = fresh.app();
    // Only games 1 to 3 are given a number range; 4 and 5 are started with none.
    app.game().options() = game(c.match, c.match <= 3 ? std::optional<int>(5) : std::nullopt, 2);
    app.director.show(flindle::Screen::Game);
    // The clock and the audio mark are both read before showInstruction(), so a voice played
    // inside that very call is still found and timed near 0.
    const double start = fresh.scenario().engine().nowMs();
    size_t from = fresh.audioMark();
    app.game().gameStart().showInstruction();
    const flindle::TextLines& text = app.game().textLines();
    EXPECT_EQ(text.topLine->text(), c.topLine);
    EXPECT_EQ(text.middleLine->text(), c.middleLine);
    EXPECT_EQ(text.bottomLine->text(), c.bottomLine);
    // The three heights are fractions of 384 plus 24: about 136.9, then 184, then 228.8, from top
    // to bottom.
    EXPECT_NEAR(text.topLine->y, 384 / 3.4 + 24, 0.01);
    EXPECT_NEAR(text.middleLine->y, 384 / 2.4 + 24, 0.01);
    EXPECT_NEAR(text.bottomLine->y, 384 / 1.875 + 24, 0.01);
    EXPECT_EQ(text.middleLine->x, 256);
    // A value of -1 means not seen yet. The checks for it below keep the first occurrence and
    // ignore later ones.
    double voiceAt = -1, menuStopAt = -1, dealAt = -1;
    bool line3Early = false;
    // One frame at a time, up to 5000 ms, which leaves room after the latest deal at 4400 ms.
    while (fresh.scenario().engine().nowMs() - start < 5000) {
      fresh.scenario().frames(1);
      const double now = fresh.scenario().engine().nowMs() - start;
      // Only entries added by the latest frame are scanned, since the mark moves to the end of the
      // log afterwards. An entry takes the time at the end of its frame, so a reading can trail
      // the real moment by up to a frame, which the tolerances below allow for.
      for (size_t i = from; i < fresh.scenario().audio().size(); ++i) {
        const auto& op = fresh.scenario().audio()[i];
        if (op.op == "play" && op.clip == c.voice && op.channel == 24 && voiceAt < 0) voiceAt = now;
        if (op.op == "stop" && op.channel == 1 && menuStopAt < 0) menuStopAt = now;
      }
      from = fresh.scenario().audio().size();
      // The limit is 1290 rather than 1300 so that a frame landing right at the change is not
      // taken for an early one.
      if (now < 1290 && text.middleLine->alpha > 0) line3Early = true;
      if (dealAt < 0 && !app.game().boardState().cards.empty()) dealAt = now;
    }
    EXPECT_NEAR(voiceAt, c.voiceAt, 17);
    EXPECT_NEAR(menuStopAt, 1300, 17);
    EXPECT_FALSE(line3Early) << "the second lines come at 1300 ms";
    EXPECT_NEAR(dealAt, c.dealAt, 34);
    EXPECT_EQ(text.topLine->alpha, 0) << "faded out before the board";
    EXPECT_EQ(text.middleLine->alpha, 0);
  }
}

TEST_F(GameStartTest, InstructionScreenshot) {
  startInstruction(game(2, 5, 2));
  // 2600 ms lies after the second lines arrive at 1300 ms and before this game deals at 4400 ms,
  // so the whole instruction is in the picture.
  scenario().waitMs(2600);
  std::string error;
  const char* dir = std::getenv("FLINDLE_SHOT_DIR");
  EXPECT_TRUE(
      scenario().screenshot(std::string(dir ? dir : documents()) + "/instruction-numbers-and-groups.png", error))
      << error;
}

TEST_F(GameStartTest, TheMusicStartsTogetherWithDrumsAloneAndGrowsBoardByBoard) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music ? "music on" : "music off");
    // Set before begin(), which is where the loops are started or left out.
    app().savedData.setBool("enableMusic", music);
    size_t from = audioMark();
    app().game().begin(game(4, {}, 2));
    scenario().frames(2);
    std::vector<std::string> plays = audioSince(from, "play");
    using Plays = std::vector<std::string>;
    // The four loops must start in the same two frames to stay in step; the layers added later are
    // only turned up, not started.
    const Plays loops = {"play Audio/matchingDrums.mp3@6 loop", "play Audio/matchingBass.mp3@2 loop",
                         "play Audio/matchingTriangle.mp3@3 loop", "play Audio/matchingInstrument.mp3@4 loop"};
    EXPECT_EQ(plays, music ? loops : Plays{});
    if (!music) continue;
    scenario().waitMs(200);  // the drums' rise from silence
    auto volumes = [&] {
      std::vector<float> v;
      // Channels are read in the order the layers join: drums, bass, triangle, instrument. The
      // expected list below uses the same order.
      for (int channel : {6, 2, 3, 4}) v.push_back(app().engine().mixer().volume(channel));
      return v;
    };
    EXPECT_EQ(volumes(), (std::vector<float>{1, 0, 0, 0}));
    // Each round waits for the deal, solves the board, then gives the new layer a second to reach
    // full volume.
    for (int boardNo = 1; boardNo <= 3; ++boardNo) {
      scenario().waitMs(720);
      solveBoard();
      scenario().waitMs(1000);
      std::vector<float> expected = {1, 0, 0, 0};
      // After board 2 this gives {1, 1, 1, 0}: drums, bass and triangle are heard and the
      // instrument is still silent.
      for (int layer = 1; layer <= boardNo; ++layer) expected[static_cast<size_t>(layer)] = 1;
      EXPECT_EQ(volumes(), expected) << "after board " << boardNo;
    }
  }
}

TEST_F(GameStartTest, ASecondGameGetsAFreshBackOrderAndLevelOrderAndDrumsOnly) {
  // One board is solved and left first, so that there is a used reward count, back order and
  // raised bass for the next begin() to reset.
  app().game().begin(game(1, 10, 2));
  scenario().waitMs(720);
  solveBoard();
  scenario().waitMs(1000);
  leaveGame();
  scenario().waitMs(1500);
  std::vector<std::array<int, 6>> backs;
  std::vector<std::vector<int>> orders;
  for (int i = 0; i < 6; ++i) {
    app().game().begin(game(1, 10, 2));
    backs.push_back(board().cardBacks);
    orders.push_back(board().levelOrder);
    EXPECT_EQ(app().game().rewards().reward, 0);
    EXPECT_EQ(board().currentBack, 2) << "the first board uses the order's second design";
    scenario().frames(2);
    // Channel 2 is the bass, which the solved board had brought in; it has to be silent again.
    EXPECT_FLOAT_EQ(app().engine().mixer().volume(2), 0);
  }
  // std::unique only drops neighbouring duplicates, hence the sorting. Two different results among
  // the six are enough, because some may well repeat.
  std::sort(backs.begin(), backs.end());
  std::sort(orders.begin(), orders.end());
  EXPECT_GT(std::unique(backs.begin(), backs.end()) - backs.begin(), 1);
  EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1);
}

// One app goes through the moments in turn, so anything a leave fails to clean up is also carried
// into the next round.
TEST_F(GameStartTest, LeavingRemovesTheBoardCleanlyWhateverIsUnderWay) {
  enum class Moment {
    Idle,
    Instruction,
    SlidingIn,
    TurningUp,
    WaitingToTurnBack,
    Hopping,
    Hint,
    Praise,
    Party,
    PartyRising
  };
  // The idle board's leave comes first and gives the counts the select screen runs with.
  const std::pair<Moment, const char*> moments[] = {{Moment::Idle, "idle board"},
                                                    {Moment::Instruction, "instruction"},
                                                    {Moment::SlidingIn, "slide-in"},
                                                    {Moment::TurningUp, "turning up"},
                                                    {Moment::WaitingToTurnBack, "pending mismatch"},
                                                    {Moment::Hopping, "hop"},
                                                    {Moment::Hint, "hint"},
                                                    {Moment::Praise, "praise"},
                                                    {Moment::Party, "party set-up"},
                                                    {Moment::PartyRising, "balloons rising"}};
  Counts baseline{};
  for (const auto& [moment, name] : moments) {
    SCOPED_TRACE(name);
    // No deal here: at 2000 ms the instruction still shows, well before the 3600 ms deal, so the
    // leave has to cancel a board that does not exist yet.
    if (moment == Moment::Instruction) {
      startInstruction(game(1, 10, 2));
      scenario().waitMs(2000);
    } else {
      deal(game(1, 10, 2), 14, moment != Moment::SlidingIn);
    }
    auto [a, b] = mismatchedCards();
    switch (moment) {
      case Moment::Idle:
      case Moment::Instruction: break;
      case Moment::SlidingIn: scenario().waitMs(300); break;
      case Moment::TurningUp:
        tapCard(a);
        scenario().waitMs(70);
        break;
      case Moment::WaitingToTurnBack:
        tapCard(a);
        scenario().waitMs(120);
        tapCard(b);
        scenario().waitMs(330);
        // Confirms that the mismatched pair is being turned at this point; otherwise the leave
        // would test a quiet board.
        ASSERT_TRUE(card(a).flipping);
        break;
      case Moment::Hopping:
        tapCard(a);
        scenario().waitMs(120);
        tapCard(partnerOf(a));
        scenario().waitMs(400);
        ASSERT_TRUE(card(a).removing);
        break;
      case Moment::Hint:
        ASSERT_GT(framesUntilPlay("Audio/pop.mp3", 17, 600), 0);
        scenario().frames(2);
        break;
      case Moment::Praise:
      case Moment::Party:
      case Moment::PartyRising:
        // The reward count before solving picks what follows: 0 leads to praise, 3 to the balloon
        // party.
        app().game().rewards().reward = moment == Moment::Praise ? 0 : 3;
        solveBoard();
        if (moment == Moment::PartyRising) {
          scenario().waitMs(5000);
          ASSERT_TRUE(app().game().reward().balloons().isFloating());
        }
        break;
    }
    // Read before leaving, because the leave itself removes the group. During the instruction
    // there is no standing board, so the slide-away check is skipped.
    const bool boardShown = app().game().groups().cardGroup && !app().game().groups().cardGroup->isRemoved();
    leaveGame();
    size_t from = audioMark();
    const int found = board().correctNum;
    // 480 ms and then 40 more fall either side of the 500 ms removal: the group must still exist
    // at the first check and its cards be gone at the second.
    scenario().waitMs(480);
    if (boardShown) {
      EXPECT_FALSE(app().game().groups().cardGroup->isRemoved()) << "the board slides away first";
      EXPECT_GT(app().game().groups().cardGroup->x, 600);
    }
    scenario().waitMs(40);
    EXPECT_EQ(app().currentState(), "select");
    EXPECT_TRUE(board().cards.empty()) << "gone 500 ms after leaving";
    // Long enough for a forgotten timer of the old game, such as a turn back or a praise voice, to
    // go off and be noticed below.
    scenario().waitMs(3500);
    std::vector<std::string> plays;
    // Channels 18 and 19 belong to the select screen and may play; a sound on another channel
    // would come from the game just left.
    for (const std::string& play : audioSince(from, "play"))
      if (play.find("@18") == std::string::npos && play.find("@19") == std::string::npos) plays.push_back(play);
    EXPECT_TRUE(plays.empty()) << "only the select screen speaks; first: " << (plays.empty() ? "" : plays.front());
    EXPECT_EQ(board().correctNum, found) << "nothing counted";
    EXPECT_TRUE(board().cards.empty());
    EXPECT_TRUE(board().chosen.empty());
    EXPECT_TRUE(board().deck.empty());
    EXPECT_FALSE(board().peekButton);
    EXPECT_TRUE(app().game().groups().cardGroup->isRemoved());
    EXPECT_TRUE(app().game().reward().balloons().balloons().empty());
    EXPECT_EQ(app().game().groups().balloonGroup->numChildren(), 0u);
    EXPECT_FALSE(app().engine().mixer().isPlaying(24)) << "no drum roll left looping";
    EXPECT_EQ(app().game().textLines().topLine->alpha, 0);
    EXPECT_EQ(app().game().particles().liveCount(), 0u);
    // Works only while Idle is the first entry in the list; an earlier moment would be compared
    // with zeros.
    if (moment == Moment::Idle) baseline = counts();
    // The select screen's own shapes come and go, so its counts may only be lower at another moment.
    const Counts now = counts();
    EXPECT_LE(now.timers, baseline.timers) << now;
    EXPECT_LE(now.tweens, baseline.tweens) << now;
    EXPECT_LE(now.listeners, baseline.listeners) << now;
  }
}

// Uses the real back button instead of leaveGame(), so the dispatcher's own path is covered as
// well. Input must be open first, or the tap would be ignored and nothing would be tested.
TEST(GameCloseMenuTest, TheBackButtonDuringAPendingMismatchHandsOverToTheSelectScreen) {
  GameScenario g;
  g.deal(game(4, {}, 2), 9);
  auto [a, b] = g.mismatchedCards();
  g.tapCard(a);
  g.scenario().waitMs(120);
  g.tapCard(b);
  g.scenario().waitMs(330);
  ASSERT_TRUE(g.app().director.inputOpen());
  std::string error;
  ASSERT_TRUE(g.scenario().tap("back", error)) << error;
  // 100 ms past the 500 ms at which a left board is removed.
  g.scenario().waitMs(600);
  EXPECT_EQ(g.app().currentState(), "select");
  EXPECT_TRUE(g.board().cards.empty());
  g.scenario().waitMs(4000);
  EXPECT_TRUE(g.scenario().findTouchable("colors")) << "the select screen is back";
  EXPECT_FALSE(g.scenario().findTouchable("card1"));
}

}  // namespace
