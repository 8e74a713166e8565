#pragma once
// The choose-range screen (numbers games only) as the director sees it; SelectionScreens builds and moves it.
#include "app/shell/screen_contract.h"

namespace flindle {

class MenuServices;

class ChooseRangeScreen final : public ScreenContract {
 public:
  explicit ChooseRangeScreen(MenuServices& app) : app_(app) {}

  void back() override;
  std::vector<CursorTarget> cursorTargets() override;

 private:
  MenuServices& app_;
};

}  // namespace flindle
