#pragma once
// The child's choices on the selection screens: what the game deals and how it plays. The menus
// record them; the game owns them.
#include <optional>

#include "app/game/game_modes.h"

namespace flindle {

// Show-me deals every card face up; traditional deals them face down.
enum class PlayMode { ShowMe, Traditional };

struct GameOptions {
  GameFamily family = GameFamily::Numbers;      // `gameplayType`
  const GameMode* game = &gameModes().front();  // `gameplayMatch`: the chosen row of the games
  std::optional<int> range;                     // `gameplayRange`: 3, 5 or 10, once chosen
  PlayMode mode = PlayMode::ShowMe;             // `gameplayMode`

  bool numbersGames() const { return family == GameFamily::Numbers; }
  bool traditional() const { return mode == PlayMode::Traditional; }
};

}  // namespace flindle
