#pragma once
// What the menus reach beyond the game's services: the menu screens and the dispatcher, and the
// hand-overs to subsystems above the menus.
#include "app/game/game_services.h"

namespace flindle {

class TitleScreen;
class SelectScreen;
class ChooseGameScreen;
class ChooseRangeScreen;
class ChooseModeScreen;
class ButtonDispatcher;
class MenuHandOvers;

class MenuServices : public GameServices {
 public:
  using GameServices::GameServices;

  virtual TitleScreen& titleScreen() = 0;
  virtual SelectScreen& selectScreen() = 0;
  virtual ChooseGameScreen& chooseGameScreen() = 0;
  virtual ChooseRangeScreen& chooseRangeScreen() = 0;
  virtual ChooseModeScreen& chooseModeScreen() = 0;
  virtual ButtonDispatcher& buttonDispatcher() = 0;
  virtual MenuHandOvers& menuHandOvers() = 0;

 protected:
  ~MenuServices() = default;
};

}  // namespace flindle
