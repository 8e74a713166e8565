#pragma once
// The choose-range screen (numbers games only) as the director sees it; SelectionScreens builds and moves it.
#include "app/shell/screen_contract.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class ChooseRangeScreen final : public ScreenContract {
 public:
  explicit ChooseRangeScreen(MenuServices& app) : app_(app) {}

  // A choice of this screen's rows records its value and leaves for the row's next screen.
  bool press(const ButtonEvent& event) override;
  void back() override;
  std::vector<CursorTarget> cursorTargets() override;

 private:
  void choose(const ChoiceRow& row);
  MenuServices& app_;
};

}  // namespace flindle
