#pragma once
// The last game of the saved record: what is kept of the game's options, and back.
#include <optional>

#include "app/game/game_options.h"
#include "app/shell/saved_data.h"

namespace flindle {

LastGame lastGameOf(const GameOptions& options);
// The options again, when the saved choices still name a game the choose screens offer.
std::optional<GameOptions> playableLastGame(const SavedData& saved);

}  // namespace flindle
