#pragma once
// The select screen (numbers or pictures) as the director sees it; SelectionScreens builds and moves it.
#include "app/shell/screen_contract.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class SelectScreen final : public ScreenContract {
 public:
  explicit SelectScreen(MenuServices& app) : app_(app) {}

  // A choice of this screen's rows records its value and leaves for the row's next screen.
  bool press(const ButtonEvent& event) override;
  void back() override;

 private:
  void choose(const ChoiceRow& row);
  MenuServices& app_;
};

}  // namespace flindle
