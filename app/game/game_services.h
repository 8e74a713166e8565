#pragma once
// What the game reaches beyond the shared state: the sound catalogue, the card catalogue and the
// matching game itself. Each folder's services extend the ones of the folder below, so the App
// implements one line of interfaces: shared state, game, menus, parents, promotion.
#include "app/shell/app_state.h"

namespace flindle {

class Sounds;
class CardCatalogue;
class MatchingGame;

class GameServices : public AppState {
 public:
  using AppState::AppState;

  virtual Sounds& sounds() = 0;
  virtual CardCatalogue& cardCatalogue() = 0;
  virtual MatchingGame& game() = 0;

 protected:
  ~GameServices() = default;
};

}  // namespace flindle
