#pragma once
// What the game and the remote reach beyond the shared state: the sound catalogue, the card
// catalogue and the matching game itself.
#include "app/shell/app_state.h"

namespace flindle {

class Sounds;
class CardCatalogue;
class MatchingGame;

class GameServices : public virtual AppState {
 public:
  virtual Sounds& sounds() = 0;
  virtual CardCatalogue& cardCatalogue() = 0;
  virtual MatchingGame& game() = 0;

 protected:
  ~GameServices() = default;
};

}  // namespace flindle
