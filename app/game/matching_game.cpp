#include "app/game/matching_game.h"

#include "app/shell/app.h"

namespace flindle {

MatchingGame::MatchingGame(App& app) : app_(app), board_(app), play_(app), particles_(app.engine()) {
  showCursor = [this] { app_.screen.buttonsActive = true; };
}

void MatchingGame::begin(const GameOptions& options) {
  app_.gameplay = options;
  app_.setState("game");
  board_.startBoards();
}

}  // namespace flindle
