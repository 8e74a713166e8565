/*
 * Sets up the key handling that suits the device and points the game's cursor hooks at the board's
 * hand.
 */
#include "app/remote/remote.h"

#include "app/game/game_services.h"
#include "app/game/matching_game.h"

namespace flindle {

void Remote::load() {
  engine::Engine& engine = app_.engine();
  if (engine.device().environment == "simulator") simulatorKeys_ = std::make_unique<SimulatorKeyMap>(engine);
  if (app_.deviceFlags.isTvBox) keyAdapter_ = std::make_unique<KeyAdapter>(engine, app_.deviceFlags.isTvBox);
  if (app_.isRemoteDriven()) hookBoard();
}

void Remote::becomeRemoteDriven() {
  // An adapter made by load is kept, so no second one handles the same keys.
  if (!keyAdapter_) keyAdapter_ = std::make_unique<KeyAdapter>(app_.engine(), app_.deviceFlags.isTvBox);
  hookBoard();
}

// The hooks capture `this`, so the Remote must live as long as the game can call them.
void Remote::hookBoard() {
  MatchingGame& game = app_.game();
  game.showCursor = [this] { hand_.showCursor(); };
  game.hideCursor = [this] { hand_.closeGame(); };
  game.boardDealt = [this] { hand_.boardDealt(); };
  game.pickedByKey = [this] { hand_.hideForPick(); };
}

}  // namespace flindle
