#pragma once
// The title screen: built once, then entered from the logo and from the menus.

namespace flindle {

class App;

class TitleScreen {
 public:
  explicit TitleScreen(App& app) : app_(app) {}
  void versionSetUp();
  void loadMenu();
  void bgAnimationStart();

 private:
  App& app_;
};

}  // namespace flindle
