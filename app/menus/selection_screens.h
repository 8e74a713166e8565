#pragma once
// The four selection screens, built once and slid in and out.

namespace flindle {

class App;

class SelectionScreens {
 public:
  explicit SelectionScreens(App& app) : app_(app) {}
  void loadSelectScreen();
  void loadChooseGameScreen();
  void loadChooseRangeScreen();
  void loadChooseModeScreen();

 private:
  App& app_;
};

}  // namespace flindle
