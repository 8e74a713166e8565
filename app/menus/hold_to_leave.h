#pragma once
// The parents' switch "Hold to leave a game": while it is on, the board's back button leaves only
// after a finger has held it for 0.8 s, shown by a ring of dots filling around it; a shorter touch
// only wiggles the button. Off (the default), a touch leaves at once as ever.
#include <functional>
#include <vector>

#include "engine/base/lifetime.h"
#include "engine/display/image.h"
#include "engine/display/touch_event.h"

namespace flindle {

class MenuServices;

class HoldToLeave {
 public:
  static constexpr const char* kField = "holdToLeave";
  static constexpr double kHoldMs = 800;
  static constexpr int kRingDots = 16;

  explicit HoldToLeave(MenuServices& app) : app_(app) {}

  // Whether a touch on the back button needs the hold now: the switch is on and a board is up.
  bool applies() const;
  // Takes every phase of a touch on the back button; `leave` runs once it has been held long enough.
  bool touch(const engine::TouchEvent& touch, std::function<void()> leave);
  bool isHolding() const { return !ring_.empty(); }

 private:
  void begin(std::function<void()> leave);
  void endRing();
  void wiggle();

  MenuServices& app_;
  std::vector<engine::ImageRef> ring_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
