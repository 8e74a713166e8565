#pragma once
// A family's use of the whole app by touch: the five games chosen through the menus, boards solved
// card by card as a child would find them, and the balloon party popped by touch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game/matching_game.h"
#include "app/game/reward.h"
#include "app/root/app.h"
#include "tests/app/menu_support.h"

namespace journeys {

inline const std::vector<std::string> kEditions = {"Google Play", "Amazon", "Amazon FTV", "iTunes", "Samsung", "Ouya"};

inline bool hasParentsArea(const std::string& edition) { return edition != "Amazon FTV" && edition != "Ouya"; }

// The five games with the menu choices that lead to each: the choose-game button, the range (for
// the numbers games) and the cursor names a remote uses for the same choices.
struct GameKind {
  const char* name;
  const char* group;  // "colors" (numbers) or "shapes" (pictures) on the select screen
  const char* game;   // the choose-game button
  const char* range;  // the range button for touch, or "" when the game has none
  const char* rangeCursor;
  const char* mode;  // the mode button
};

inline const std::vector<GameKind> kGameKinds = {
    {"numbers", "colors", "numChosen", "upToThree", "threeChosen", "traditionalChosen"},
    {"numbersAndGroups", "colors", "numGroupChosen", "upToFive", "fiveChosen", "showMeChosen"},
    {"groups", "colors", "groupsChosen", "upToTen", "tenChosen", "traditionalChosen"},
    {"pictures", "shapes", "picturesChosen", "", "", "showMeChosen"},
    {"colors", "shapes", "colorsChosen", "", "", "traditionalChosen"},
};

inline std::string testName(std::string text) {
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

// Steps in 50 ms until the condition holds; false after maxMs.
inline bool waitFor(flindle::Scenario& scenario, const std::function<bool()>& condition, double maxMs = 15000) {
  for (double waited = 0; waited < maxMs; waited += 50) {
    if (condition()) return true;
    scenario.waitMs(50);
  }
  return condition();
}

inline bool waitForInput(flindle::Scenario& scenario, double maxMs = 15000) {
  return waitFor(
      scenario, [&] { return scenario.app().director.inputOpen(); }, maxMs);
}

inline void tapWhenOpen(flindle::Scenario& scenario, const std::string& name) {
  ASSERT_TRUE(waitFor(scenario, [&] { return scenario.app().director.inputOpen() && scenario.findTouchable(name); }))
      << name << " never took touches (state " << scenario.app().currentState() << ")";
  std::string error;
  ASSERT_TRUE(scenario.tap(name, error)) << error;
}

// From the settled title, by taps, to the first board of the game with its cards dealt.
inline void tapToGame(flindle::Scenario& scenario, const GameKind& kind) {
  std::vector<std::string> path = {"play", kind.group, kind.game};
  if (*kind.range) path.push_back(kind.range);
  path.push_back(kind.mode);
  for (const std::string& name : path) {
    tapWhenOpen(scenario, name);
    if (::testing::Test::HasFatalFailure()) return;
  }
  flindle::App& app = scenario.app();
  ASSERT_TRUE(
      waitFor(scenario, [&] { return app.currentState() == "game" && !app.game().boardState().cards.empty(); }));
}

inline int partnerOf(flindle::BoardState& board, int id) {
  for (const flindle::CardRecord& other : board.cards)
    if (other.id != id && other.pair == board.card(id)->pair) return other.id;
  return 0;
}

inline void touchCard(flindle::Scenario& scenario, int id) {
  engine::Point centre = scenario.app().game().boardState().card(id)->view->contentCenter();
  scenario.touch(centre.x, centre.y, engine::TouchPhase::Began);
  scenario.touch(centre.x, centre.y, engine::TouchPhase::Ended);
}

// Finds every pair of the board by touch, waiting for input to open before each card.
inline void solveBoardByTouch(flindle::Scenario& scenario) {
  flindle::BoardState& board = scenario.app().game().boardState();
  ASSERT_TRUE(waitFor(
      scenario, [&] { return !board.cards.empty() && board.correctNum == 0; }, 20000))
      << "a board is dealt";
  scenario.waitMs(1000);  // the cards fly in to their places
  const int pairs = board.totalPairs;
  ASSERT_GT(pairs, 0);
  for (int found = 0; found < pairs; ++found) {
    int first = 0;
    for (const flindle::CardRecord& card : board.cards)
      if (!card.removing && !card.selected) first = card.id;
    ASSERT_NE(first, 0) << "a card is left for pair " << found + 1;
    const int second = partnerOf(board, first);
    ASSERT_TRUE(waitForInput(scenario));
    touchCard(scenario, first);
    scenario.waitMs(100);
    ASSERT_TRUE(waitForInput(scenario));
    touchCard(scenario, second);
    ASSERT_TRUE(waitFor(
        scenario, [&] { return board.card(second)->removing; }, 3000))
        << "the pair is found";
  }
  ASSERT_TRUE(waitFor(
      scenario, [&] { return board.correctNum == pairs; }, 3000));
}

// Pops, by touch, every unpopped balloon well inside the screen; returns how many.
inline int popVisibleBalloons(flindle::Scenario& scenario) {
  int popped = 0;
  for (const flindle::Balloon& balloon : scenario.app().game().reward().balloons().balloons()) {
    if (balloon.popped || balloon.image->y < 40 || balloon.image->y > 340) continue;
    engine::Point at = balloon.image->contentCenter();
    scenario.touch(at.x, at.y, engine::TouchPhase::Began);
    scenario.touch(at.x, at.y, engine::TouchPhase::Ended);
    ++popped;
  }
  return popped;
}

// Balloons are popped while they float; input is open for them though buttonsActive is false.
inline bool partyRunning(flindle::App& app) { return !app.game().reward().balloons().balloons().empty(); }

}  // namespace journeys
