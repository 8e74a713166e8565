#include "app/game/matching_game.h"

#include "app/shell/app.h"

namespace flindle {

MatchingGame::MatchingGame(App& app)
    : app_(app), board_(app), play_(app), hints_(app), gameStart_(app), reward_(app), particles_(app.engine()) {
  showCursor = [this] { app_.screen.buttonsActive = true; };
  goodJobSequence = [this] { reward_.goodJobSequence(); };
  peek = [this](const engine::TouchEvent& event) { return hints_.peek(event); };
  startCountTime = [this] { hints_.startCountTime(); };
  stopCountTime = [this] { hints_.stopCountTime(); };
}

void MatchingGame::begin(const GameOptions& options) {
  app_.gameplay = options;
  app_.setState("game");
  gameStart_.startGameTimer();
}

}  // namespace flindle
