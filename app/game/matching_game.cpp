#include "app/game/matching_game.h"

#include "app/shell/app.h"

namespace flindle {

MatchingGame::MatchingGame(App& app) : app_(app), board_(app), play_(app), particles_(app.engine()) {
  showCursor = [this] { app_.screen.buttonsActive = true; };
  goodJobSequence = [this] { nextBoardWithoutReward(); };
}

void MatchingGame::nextBoardWithoutReward() {
  RewardValues& rewards = app_.rewards;
  rewards.reward = (rewards.reward + 1) % 4;
  app_.engine().timers().after(
      kNextBoardMs,
      [this] {
        board_.clearBoard();
        board_.AddCards();
      },
      board_.owner());
}

void MatchingGame::begin(const GameOptions& options) {
  app_.gameplay = options;
  app_.setState("game");
  board_.startBoards();
}

}  // namespace flindle
