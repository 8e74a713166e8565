#pragma once
// The balloon party's balloons: made below the screen in alternating sides and rising bands,
// floated up every frame with a slow speed-up and a turn away from the side edges, and popped by
// touch (or, on remote-driven devices, by any key) with a counted word, a pop and a star burst.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/game/game_values.h"
#include "engine/anim/frame_listeners.h"
#include "engine/base/lifetime.h"
#include "engine/display/image.h"

namespace flindle {

class GameServices;

// One of the three balloon sizes; larger speed values are slower.
struct BalloonClass {
  float divisor;
  float floatSpeedY, floatSpeedX;
};
inline constexpr std::array<BalloonClass, 3> kBalloonClasses = {
    {{2, 1.8f, 1.6f}, {1.8f, 1.5f, 1.3f}, {1.7f, 1.3f, 1.1f}}};

struct Balloon {
  engine::ImageRef image, reflection;
  int id = 0;
  int sizeClass = 1;
  float origWidth = 0, origHeight = 0;
  float reflectionWidth = 0, reflectionHeight = 0;
  float offsetX = 0, offsetY = 0;  // of the reflection
  float floatSpeedY = 1, floatSpeedX = 1;
  int direction = 1;  // 1 drifting left, 2 drifting right
  RgbColor rgb{0, 0, 0};
  bool popped = false;
};

class Balloons {
 public:
  static constexpr float kPopSize = 140;
  static constexpr double kPopMs = 100;
  static constexpr float kTurnBandTop = 650, kTurnBandBottom = 700, kEdgeMargin = 140;
  static constexpr float kGoneAboveY = -50;
  static constexpr float kFirstInViewY = 410;

  explicit Balloons(GameServices& app) : app_(app) {}

  // Makes `totalBalloons` balloons below the screen; popping works from here on.
  void create();
  // One balloon into view at once, then the per-frame rise; `whenGone` runs once at the end.
  void balloonStart(std::function<void()> whenGone);
  void floatBalloons();
  bool pop(Balloon& balloon);
  // The key form: a random unpopped balloon on the screen, if any.
  bool popByKey(const std::string& phase, const std::string& keyName, bool normalised);
  void resetBalloonScale();
  // Takes every balloon away and stops the rise and the key routing; nothing follows.
  void clear();

  const std::vector<Balloon>& balloons() const { return balloons_; }
  bool isFloating() const;

 private:
  void routeKeys();
  GameServices& app_;
  std::vector<Balloon> balloons_;
  std::function<void()> whenGone_;
  engine::ListenerId floater_ = 0;
  engine::Lifetime lifetime_;  // the rise and the key routing
};

}  // namespace flindle
