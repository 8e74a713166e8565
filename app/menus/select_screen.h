#pragma once
// The select screen (numbers or pictures) as the director sees it; SelectionScreens builds and moves it.
#include "app/shell/screen_contract.h"

namespace flindle {

class MenuServices;

class SelectScreen final : public ScreenContract {
 public:
  explicit SelectScreen(MenuServices& app) : app_(app) {}

  void back() override;

 private:
  MenuServices& app_;
};

}  // namespace flindle
