/*
 * Exercises the idle hint and the peek button on a running game scenario, with time advanced in
 * frames or milliseconds. Most cases deal a board, wait until the hint's clip plays on channel 17,
 * then read the slot from the board state and check the card's flags and view. Hints turn a card
 * up in traditional mode and rock one in show-me mode, and both share the idle count that picks
 * and peeks reset. Frame counts are compared exactly where a hint's timing is known, so any extra
 * wait put between a deal and the count changes the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/app/game_scenario.h"

namespace {

using flindle::CardRecord;
using game_testing::game;
using game_testing::GameScenario;

constexpr int kIdleFrames = 500;

class HintsTest : public ::testing::Test, public GameScenario {
 protected:
  // The ASSERT here returns only from this helper, so a test goes on after a missing button with
  // the failure recorded.
  void pressPeek(engine::TouchPhase phase) {
    ASSERT_TRUE(board().peekButton);
    engine::Point at = board().peekButton->contentCenter();
    scenario().touch(at.x, at.y, phase);
  }
  int faceUpCount() {
    return static_cast<int>(
        std::count_if(board().cards.begin(), board().cards.end(), [](const CardRecord& c) { return c.face; }));
  }
};

TEST_F(HintsTest, TraditionalIdleHintTurnsOneCardUpEvery500FramesNeverTheSameSlotTwice) {
  // The false argument skips waiting for the cards, so the frames are counted from the deal
  // itself. Waiting first would use up part of the 500.
  deal(game(1, 10, 2), 14, false);
  std::vector<int> hinted;
  // The count starts at the deal and again at each hint.
  ASSERT_EQ(framesUntilPlay("Audio/pop.mp3", 17, 600), kIdleFrames);
  for (int hint = 0; hint < 6; ++hint) {
    SCOPED_TRACE("hint " + std::to_string(hint));
    const std::uint64_t hintFrame = scenario().engine().frameCount();
    hinted.push_back(board().prevWiggle);
    // 120 ms is enough for the card to finish turning before its flags are read.
    scenario().waitMs(120);
    EXPECT_EQ(faceUpCount(), 1);
    EXPECT_TRUE(card(hinted.back()).face);
    EXPECT_EQ(board().flipped, hinted.back());
    EXPECT_TRUE(card(hinted.back()).view->hasTouchListener()) << "the child may pick the hint card";
    // Up for timeToShowAll after its turn, then turned back down.
    scenario().waitMs(1530 - 120);
    // This is 1530 ms after the hint began, and the next check comes at 1650 ms, so the turn back
    // must fall between the two.
    EXPECT_TRUE(card(hinted.back()).face);
    scenario().waitMs(120);
    EXPECT_EQ(faceUpCount(), 0);
    EXPECT_EQ(board().flipped, 0);
    ASSERT_GT(framesUntilPlay("Audio/pop.mp3", 17, 600), 0);
    // The waits above have already used about 100 frames, so the interval is measured from hint to
    // hint and not from the last wait.
    EXPECT_EQ(scenario().engine().frameCount() - hintFrame, static_cast<std::uint64_t>(kIdleFrames));
  }
  // Each pass ends at the start of the next hint, so after six passes a seventh slot is still to
  // be recorded.
  hinted.push_back(board().prevWiggle);
  // Neighbours alone are compared: a slot may come back later, but not twice running.
  for (size_t i = 1; i < hinted.size(); ++i) EXPECT_NE(hinted[i], hinted[i - 1]);

  // Across boards: the first hint of the next board avoids the last slot hinted.
  for (int round = 0; round < 5; ++round) {
    const int last = board().prevWiggle;
    app().game().board().clearBoard();
    // The front of levelOrder is the layout dealt next. The first round may carry over a slot
    // above 4, which four cards cannot repeat, so the later rounds are the stricter ones.
    board().levelOrder.insert(board().levelOrder.begin(), 1);  // four cards: a repeat is likely if allowed
    app().game().board().addCards();
    ASSERT_EQ(framesUntilPlay("Audio/pop.mp3", 17, 600), kIdleFrames);
    EXPECT_NE(board().prevWiggle, last);
  }
}

TEST_F(HintsTest, APickResetsTheCountAndAPickedHintCardStaysUp) {
  deal(game(1, 10, 2), 14, false);
  scenario().frames(300);
  // At frame 300 the hint is 200 frames away. Without the reset it would sound during the 700
  // frames watched below.
  tapCard(1);
  scenario().waitMs(450);
  // Nothing while a card is picked.
  EXPECT_EQ(framesUntilPlay("Audio/pop.mp3", 17, 700), -1);
  tapCard(partnerOf(1));
  // Re-armed 350 ms after the comparison; the count restarts there.
  int frames = framesUntilPlay("Audio/pop.mp3", 17, 800);
  // 350 ms is 21 frames, and the time until the comparison comes on top, so the total lies a
  // little above 500 but under 540.
  EXPECT_GT(frames, kIdleFrames);
  EXPECT_LT(frames, kIdleFrames + 40);
  const int hint = board().prevWiggle;
  scenario().waitMs(120);
  tapCard(hint);
  // Longer than the 1650 ms by which an unpicked hint card is down again, so a turn back left
  // pending would show.
  scenario().waitMs(2500);
  EXPECT_TRUE(card(hint).face) << "picked, it waits for its partner";
  EXPECT_EQ(board().chosen, std::vector<int>{hint});
}

TEST_F(HintsTest, ShowMeHintWigglesOneCardInADampedRockAndSetsItStraight) {
  deal(game(4, {}, 1), 17, false);
  ASSERT_EQ(framesUntilPlay("Audio/wiggle.mp3", 17, 600), kIdleFrames);
  EXPECT_FLOAT_EQ(app().engine().mixer().volume(17), 0.25f);
  const int slot = board().wiggler;
  ASSERT_NE(slot, 0);
  EXPECT_EQ(slot, board().prevWiggle);
  const float x = card(slot).view->x, y = card(slot).view->y;
  // Turning points of the rocking, frame by frame at 60 per second.
  std::vector<float> peaks;
  float previous = 0, direction = 0;
  // 50 frames are about 833 ms, longer than the 700 ms of rocking. They also count towards the
  // next hint, hence the 50 taken off below.
  for (int frame = 0; frame < 50; ++frame) {
    scenario().frames(1);
    float rotation = card(slot).view->rotation;
    float step = rotation - previous;
    // A step against the last direction means the frame before was a turning point: -18, -19, -17
    // gives steps -1 and +2 and records -19. Steps of zero leave the direction alone, so a pause
    // at the peak loses nothing.
    if (direction != 0 && step * direction < 0) peaks.push_back(previous);
    if (step != 0) direction = step;
    previous = rotation;
  }
  ASSERT_GE(peaks.size(), 4u);
  const float expected[] = {-19, 10, -6, 3};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(peaks[i], expected[i], 3) << "turning point " << i;
  EXPECT_EQ(card(slot).view->rotation, 0) << "straight after 700 ms";
  EXPECT_EQ(card(slot).view->x, x);
  EXPECT_EQ(card(slot).view->y, y);
  EXPECT_FALSE(app().game().hints().isWiggling()) << "the wiggle's frame callback removes itself";
  // The next one, 500 frames after the first, on another slot.
  ASSERT_EQ(framesUntilPlay("Audio/wiggle.mp3", 17, 600), kIdleFrames - 50);
  EXPECT_NE(board().wiggler, slot);
}

TEST_F(HintsTest, AWigglingCardThatIsPickedStopsRockingAndKeepsItsPickedSize) {
  deal(game(1, 5, 1), 9, false);
  ASSERT_EQ(framesUntilPlay("Audio/wiggle.mp3", 17, 600), kIdleFrames);
  const int slot = board().wiggler;
  // Five frames, about 83 ms, put the tap in the middle of the rocking.
  scenario().frames(5);
  tapCard(slot);
  scenario().frames(1);
  EXPECT_EQ(card(slot).view->rotation, 0);
  scenario().waitMs(900);
  EXPECT_TRUE(card(slot).selected);
  EXPECT_NEAR(card(slot).view->xScale, 1.15f, 1e-3) << "the wiggle's end does not shrink the picked card";
  EXPECT_FALSE(app().game().hints().isWiggling());
}

TEST_F(HintsTest, PeekShowsEveryCardWhileHeldAndTurnsThemDownAfterTheRelease) {
  deal(game(1, 5, 2), 9);
  tapCard(1);
  scenario().waitMs(450);
  // Marked after the pick, so the log slice holds just what the peek plays.
  size_t from = audioMark();
  pressPeek(engine::TouchPhase::Began);
  EXPECT_EQ(audioSince(from, "play"), std::vector<std::string>{"play Audio/corner.mp3@12"});
  scenario().waitMs(200);
  EXPECT_EQ(faceUpCount(), 8);
  EXPECT_TRUE(board().showAllCards);
  // Held past the idle count: no hint.
  EXPECT_EQ(framesUntilPlay("Audio/pop.mp3", 17, 560), -1);
  pressPeek(engine::TouchPhase::Ended);
  scenario().waitMs(1450);
  EXPECT_EQ(faceUpCount(), 8) << "up for 1500 ms after the release";
  scenario().waitMs(200);
  EXPECT_EQ(faceUpCount(), 1) << "all down but the picked card";
  EXPECT_TRUE(card(1).face);
  EXPECT_FALSE(board().showAllCards);
  for (const CardRecord& c : board().cards)
    if (c.id != 1) {
      EXPECT_TRUE(c.view->hasTouchListener());
    }
}

TEST_F(HintsTest, PeekTimingCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, engine::TouchPhase>> touches;  // at ms after the first press
    // The last release plus 1500 ms: 100 + 1500 = 1600 and 1000 + 1500 = 2500. In the second case
    // the new press must cancel the first turn-down, or the cards would fall at 1600.
    double downAfterMs;                                          // -1: stays up
  };
  using engine::TouchPhase;
  const Case cases[] = {
      {"one press", {{0, TouchPhase::Began}, {100, TouchPhase::Ended}}, 1600},
      {"twice within 1500 ms",
       {{0, TouchPhase::Began}, {100, TouchPhase::Ended}, {900, TouchPhase::Began}, {1000, TouchPhase::Ended}},
       2500},
      {"release off the button", {{0, TouchPhase::Began}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deal(game(4, {}, 2), 5);
    const double start = scenario().engine().nowMs();
    size_t next = 0;
    double down = -1;
    while (scenario().engine().nowMs() - start < 4000) {
      double at = scenario().engine().nowMs() - start;
      while (next < c.touches.size() && c.touches[next].first <= at) pressPeek(c.touches[next++].second);
      scenario().frames(1);
      // The board is face down before the first press as well, so nothing counts until a touch was
      // sent and the peek is over.
      if (next > 0 && down < 0 && faceUpCount() == 0 && !board().showAllCards) down = at;
    }
    if (c.downAfterMs < 0) {
      EXPECT_EQ(down, -1);
      EXPECT_EQ(faceUpCount(), 6);
    } else {
      // The release, the turn-down 1500 ms later, and the squash of 50 ms.
      EXPECT_NEAR(down, c.downAfterMs + 50, 34);
    }
  }
}

TEST_F(HintsTest, AfterAPeekTheIdleCountStartsAgainFromZero) {
  deal(game(4, {}, 2), 5, false);
  scenario().frames(400);
  pressPeek(engine::TouchPhase::Began);
  pressPeek(engine::TouchPhase::Ended);
  // The count passes 500 during the peek and is reset when the cards go down (after 1550 ms).
  const int frames = framesUntilPlay("Audio/pop.mp3", 17, 700);
  // 1550 ms at 60 frames a second is 93 frames, then a full 500 follow. Without the reset the hint
  // would come about 100 frames after the release.
  EXPECT_NEAR(frames, 93 + kIdleFrames, 3);
}

// A hint card turned up on a face-down board, for a person to look at.
TEST_F(HintsTest, ScreenshotOfAHint) {
  deal(game(3, 10, 2), 16, false);
  ASSERT_EQ(framesUntilPlay("Audio/pop.mp3", 17, 600), kIdleFrames);
  scenario().waitMs(300);
  const char* dir = std::getenv("FLINDLE_SHOT_DIR");
  std::string error;
  EXPECT_TRUE(scenario().screenshot(std::string(dir ? dir : documents()) + "/hint-one-card.png", error)) << error;
}

TEST(HintsRemoteTest, RemoteDevicesHaveNoPeekButtonAndTheSameHints) {
  GameScenario remote("Amazon FTV");
  remote.deal(game(1, 3, 2), 1, false);
  // Passes whether the button is absent or present but fully transparent.
  EXPECT_FALSE(remote.board().peekButton && remote.board().peekButton->alpha > 0);
  EXPECT_EQ(remote.framesUntilPlay("Audio/pop.mp3", 17, 600), kIdleFrames);
}

}  // namespace
