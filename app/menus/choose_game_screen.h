#pragma once
// The choose-game screen as the director sees it; SelectionScreens builds and moves it.
#include "app/shell/screen_contract.h"

namespace flindle {

class MenuServices;

class ChooseGameScreen final : public ScreenContract {
 public:
  explicit ChooseGameScreen(MenuServices& app) : app_(app) {}

  void back() override;
  std::vector<CursorTarget> cursorTargets() override;

 private:
  MenuServices& app_;
};

}  // namespace flindle
