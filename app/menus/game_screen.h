#pragma once
// The game screen as the director sees it: the back action leaves the game for the select screen,
// the game music fading into the menu music. The game itself is MatchingGame's.
#include "app/shell/screen_contract.h"
#include "engine/base/lifetime.h"

namespace flindle {

class MenuServices;

class GameScreen final : public ScreenContract {
 public:
  explicit GameScreen(MenuServices& app) : app_(app) {}

  void back() override;
  void relayout(const ScreenGeometry& before) override;

 private:
  MenuServices& app_;
  engine::Lifetime lifetime_;  // the menu music's return
};

}  // namespace flindle
