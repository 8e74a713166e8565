#pragma once
// What the menus reach beyond the shared state: the sound catalogue, the menu screens and the
// dispatcher, and the hand-overs to subsystems above the menus.
#include "app/shell/app_state.h"

namespace flindle {

class Sounds;
class TitleScreen;
class SelectionScreens;
class ButtonDispatcher;
class MenuHandOvers;

class MenuServices : public virtual AppState {
 public:
  virtual Sounds& sounds() = 0;
  virtual TitleScreen& titleScreen() = 0;
  virtual SelectionScreens& selectionScreens() = 0;
  virtual ButtonDispatcher& buttonDispatcher() = 0;
  virtual MenuHandOvers& menuHandOvers() = 0;

 protected:
  ~MenuServices() = default;
};

}  // namespace flindle
