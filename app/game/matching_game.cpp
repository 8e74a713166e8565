/*
 * Builds the game's parts and points the hooks that have a default at them, so a call to
 * goodJobSequence reaches the reward; begin stores the options before it shows the screen and
 * starts the timer.
 */
#include "app/game/matching_game.h"

#include "app/game/game_services.h"

namespace flindle {

MatchingGame::MatchingGame(GameServices& app)
    : app_(app), board_(app), play_(app), hints_(app), gameStart_(app), reward_(app), particles_(app.engine()) {
  showCursor = [this] { app_.director.arrived(Screen::Game); };
  goodJobSequence = [this] { reward_.goodJobSequence(); };
  peek = [this](const engine::TouchEvent& event) { return hints_.peek(event); };
  startCountTime = [this] { hints_.startCountTime(); };
  stopCountTime = [this] { hints_.stopCountTime(); };
}

void MatchingGame::begin(const GameOptions& options) {
  options_ = options;
  app_.director.show(Screen::Game);
  gameStart_.startGameTimer();
}

}  // namespace flindle
