#pragma once
// Plays the whole app by remote keys alone, as a child with a remote would: menu choices with the
// cursor, and each pair found by walking the hand to its cards. Every key and wait is also written
// down as script lines, so a walk can be replayed by the script runner.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game/matching_game.h"
#include "app/menus/button_dispatcher.h"
#include "app/remote/hand_moves.h"
#include "app/remote/remote.h"
#include "tests/support/app_fixture.h"

namespace remote_testing {

class RemotePlayer {
 public:
  static constexpr double kPollMs = 50;

  // "Amazon FTV" presses native codes through the key adapter; "Ouya" raw controller names.
  RemotePlayer(const testing_support::TempDir& documents, const std::string& edition,
               const std::string& model = "Desktop")
      : edition_(edition), scenario_(setup(documents, edition, model)) {}

  flindle::Scenario& scenario() { return scenario_; }
  flindle::App& app() { return scenario_.app(); }
  const std::vector<std::string>& script() const { return script_; }

  void press(const std::string& key) {
    static const std::map<std::string, int> kCodes = {{"up", 19},     {"down", 20}, {"left", 21},    {"right", 22},
                                                      {"select", 23}, {"back", 4},  {"buttonY", 100}};
    const bool codes = app().deviceFlags.isTvBox;
    std::string raw = key;
    if (!codes && key == "select") raw = "buttonA";
    for (const char* phase : {"down", "up"}) {
      if (codes) {
        scenario_.key("", kCodes.at(key), phase);
        script_.push_back(std::string("key code:") + std::to_string(kCodes.at(key)) + " " + phase);
      } else {
        scenario_.key(raw, 0, phase);
        script_.push_back("key " + raw + " " + phase);
      }
    }
  }

  void wait(double ms) {
    scenario_.waitMs(ms);
    if (!script_.empty() && script_.back().rfind("wait ", 0) == 0) {
      waited_ += ms;
      script_.back() = "wait " + std::to_string(static_cast<int>(waited_));
    } else {
      waited_ = ms;
      script_.push_back("wait " + std::to_string(static_cast<int>(ms)));
    }
  }

  // Waits in steps until the condition holds; false after maxMs.
  bool waitFor(const std::function<bool()>& condition, double maxMs = 15000) {
    for (double waited = 0; waited < maxMs; waited += kPollMs) {
      if (condition()) return true;
      wait(kPollMs);
    }
    return condition();
  }
  bool waitForInput(double maxMs = 15000) {
    return waitFor([this] { return app().director.inputOpen(); }, maxMs);
  }
  bool waitForState(const std::string& state) {
    return waitFor([this, state] { return app().currentState() == state && app().director.inputOpen(); });
  }

  // Moves the menu cursor with "down" until it rests on the target, then presses it.
  void choose(const std::string& cursorName) {
    for (int i = 0; i < 4 && app().buttonDispatcher().currentCursorSelect() != cursorName; ++i) {
      press(app().currentState() == "select" ? "right" : "down");
      wait(kPollMs);
    }
    ASSERT_EQ(app().buttonDispatcher().currentCursorSelect(), cursorName);
    press("select");
  }

  // From the title to the first board of numbers up to three in traditional mode.
  void playToNumbersUpToThree() {
    ASSERT_TRUE(waitForState("title"));
    press("select");
    ASSERT_TRUE(waitForState("select"));
    choose("colors");
    ASSERT_TRUE(waitForState("match"));
    choose("numChosen");
    ASSERT_TRUE(waitForState("range"));
    choose("threeChosen");
    ASSERT_TRUE(waitForState("mode"));
    choose("traditionalChosen");
    ASSERT_TRUE(waitFor([this] { return app().currentState() == "game" && app().director.inputOpen(); }));
  }

  // Walks the hand to a card by direction keys: the shortest sequence the move rule allows.
  void moveHandTo(int slot) {
    flindle::BoardHand& hand = app().remote().hand();
    const std::vector<flindle::HandSlot> slots = hand.slots();
    const int layout = app().game().boardState().layout;
    std::map<int, std::vector<std::string>> paths = {{hand.currentCardSelected(), {}}};
    std::deque<int> queue = {hand.currentCardSelected()};
    while (!queue.empty() && !paths.count(slot)) {
      int at = queue.front();
      queue.pop_front();
      for (const char* key : {"right", "left", "down", "up"}) {
        int next = flindle::nextHandSlot(slots, at, layout, key);
        if (paths.count(next)) continue;
        paths[next] = paths[at];
        paths[next].push_back(key);
        queue.push_back(next);
      }
    }
    ASSERT_TRUE(paths.count(slot)) << "slot " << slot << " cannot be reached";
    for (const std::string& key : paths[slot]) {
      press(key);
      wait(kPollMs);
    }
    ASSERT_EQ(hand.currentCardSelected(), slot);
  }

  int partnerOf(int id) {
    for (const flindle::CardRecord& other : app().game().boardState().cards)
      if (other.id != id && other.pair == app().game().boardState().card(id)->pair) return other.id;
    return 0;
  }

  // Finds every pair of the board by keys; returns once the board is complete.
  void solveBoard() {
    flindle::BoardState& board = app().game().boardState();
    const int pairs = board.totalPairs;
    for (int found = 0; found < pairs; ++found) {
      // The last card in play first, so that the hand has to walk the board.
      int first = 0;
      for (const flindle::CardRecord& card : board.cards)
        if (!card.removing && card.view && card.view->alpha > 0 && !card.selected) first = card.id;
      ASSERT_NE(first, 0);
      const int second = partnerOf(first);
      ASSERT_TRUE(waitForInput());
      moveHandTo(first);
      press("select");
      ASSERT_EQ(board.chosen.back(), first);
      ASSERT_TRUE(waitForInput());
      moveHandTo(second);
      press("select");
      if (found + 1 < pairs) {
        ASSERT_TRUE(waitForInput());
      }
    }
    ASSERT_TRUE(waitFor([&] { return board.correctNum == pairs; }, 3000));
  }

 private:
  static flindle::ScenarioSetup setup(const testing_support::TempDir& documents, const std::string& edition,
                                      const std::string& model) {
    flindle::ScenarioSetup s = testing_support::appSetup(documents.path(), edition);
    s.device.model = model;
    return s;
  }
  std::string edition_;
  flindle::Scenario scenario_;
  std::vector<std::string> script_;
  double waited_ = 0;
};

}  // namespace remote_testing
