#pragma once
// A game driven through the headless driver: deal a chosen layout, tap cards, solve a board, and
// read the audio log as the oracle of what was heard.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game/matching_game.h"
#include "tests/support/app_fixture.h"

namespace game_testing {

// `match` is the game's place in the table of games (1–5); `mode` is 1 show-me or 2 traditional.
inline flindle::GameOptions game(int match, std::optional<int> range, int mode) {
  flindle::GameOptions options;
  options.game = &flindle::gameModes().at(static_cast<size_t>(match - 1));
  options.family = options.game->family;
  options.range = range;
  options.mode = mode == 2 ? flindle::PlayMode::Traditional : flindle::PlayMode::ShowMe;
  return options;
}

// One entry of the audio log, as "op clip@channel" (play), "op @channel volume" (volume, fade).
inline std::string describe(const engine::AudioOperation& op) {
  if (op.op == "play") return "play " + op.clip + "@" + std::to_string(op.channel) + (op.loops ? " loop" : "");
  if (op.op == "volume") return "volume @" + std::to_string(op.channel) + " " + std::to_string(op.volume).substr(0, 4);
  if (op.op == "fade") return "fade @" + std::to_string(op.channel) + " " + std::to_string(static_cast<int>(op.ms));
  return op.op + " @" + std::to_string(op.channel);
}

class GameScenario {
 public:
  // `pixelsPerMm` says how big the glass is (0: the device does not say).
  explicit GameScenario(const std::string& edition = "Google Play", int width = 1024, int height = 768,
                        float pixelsPerMm = 0)
      : scenario_(withGlass(testing_support::appSetup(documents_.path(), edition, width, height), pixelsPerMm)) {
    scenario_.waitMs(1200);
  }

  flindle::Scenario& scenario() { return scenario_; }
  flindle::App& app() { return scenario_.app(); }
  flindle::BoardState& board() { return app().game().boardState(); }
  flindle::CardRecord& card(int id) { return *board().card(id); }
  const std::string& documents() const { return documents_.path(); }

  // A game of these options whose first board has this layout, ready to be tapped.
  void deal(const flindle::GameOptions& options, int layout, bool waitForCards = true) {
    app().game().begin(options);
    app().game().board().clearBoard();
    board().levelOrder.insert(board().levelOrder.begin(), layout);
    app().game().board().addCards();
    if (waitForCards) scenario_.waitMs(720);
  }
  void tapCard(int id) {
    engine::Point centre = card(id).view->contentCenter();
    scenario_.touch(centre.x, centre.y, engine::TouchPhase::Began);
    scenario_.touch(centre.x, centre.y, engine::TouchPhase::Ended);
  }
  int partnerOf(int id) {
    for (const flindle::CardRecord& other : board().cards)
      if (other.id != id && other.pair == card(id).pair) return other.id;
    return 0;
  }
  std::pair<int, int> mismatchedCards() {
    for (const flindle::CardRecord& c : board().cards)
      if (c.pair != card(1).pair) return {1, c.id};
    return {0, 0};
  }
  // Two cards of different pairs, the larger pair number as high as the board allows.
  std::pair<int, int> mismatchedCardsWithTheHighestPair() {
    int high = 0;
    for (const flindle::CardRecord& c : board().cards)
      if (!high || c.pair > card(high).pair) high = c.id;
    for (const flindle::CardRecord& c : board().cards)
      if (c.pair != card(high).pair) return {c.id, high};
    return {0, 0};
  }
  // Finds every pair, waiting `afterPairMs` after each; returns when the last pair has burst.
  void solveBoard(double afterPairMs = 700) {
    for (size_t i = 0; i < board().cards.size(); ++i) {
      flindle::CardRecord& c = board().cards[i];
      if (c.removing) continue;
      int partner = partnerOf(c.id);
      tapCard(c.id);
      scenario_.waitMs(400);
      tapCard(partner);
      scenario_.waitMs(afterPairMs);
    }
  }
  std::vector<std::string> audioSince(size_t from, const std::string& op = "") {
    std::vector<std::string> entries;
    for (size_t i = from; i < scenario_.audio().size(); ++i)
      if (op.empty() || scenario_.audio()[i].op == op) entries.push_back(describe(scenario_.audio()[i]));
    return entries;
  }
  size_t audioMark() const { return scenario_.audio().size(); }
  // Frames until a clip is played on a channel (or `limit` frames pass, then -1).
  int framesUntilPlay(const std::string& clip, int channel, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      size_t from = audioMark();
      scenario_.frames(1);
      for (size_t i = from; i < scenario_.audio().size(); ++i)
        if (scenario_.audio()[i].op == "play" && scenario_.audio()[i].clip == clip &&
            scenario_.audio()[i].channel == channel)
          return frame;
    }
    return -1;
  }

 private:
  static flindle::ScenarioSetup withGlass(flindle::ScenarioSetup setup, float pixelsPerMm) {
    setup.device.pixelsPerMm = pixelsPerMm;
    return setup;
  }

  testing_support::TempDir documents_;
  flindle::Scenario scenario_;
};

}  // namespace game_testing
