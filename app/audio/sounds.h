#pragma once
// The sound catalogue: every clip loaded once at start-up. Filled in with the game's clips.

namespace flindle {

class App;

class Sounds {
 public:
  explicit Sounds(App& app) : app_(app) {}
  void loadMenuSounds();
  void loadGameSounds();

 private:
  App& app_;
};

}  // namespace flindle
