#pragma once
// Star bursts: each emission throws `count` tinted pictures up and out; they fall under gravity
// and an emission is removed as a whole once its first particle is far below the screen.
#include <string>
#include <vector>

#include "engine/anim/frame_listeners.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace engine {
class Engine;
}

namespace flindle {

struct BurstSpeeds {
  float minX, maxX, minY, maxY;
};

class Particles {
 public:
  static constexpr float kGravity = 0.5f;       // per frame
  static constexpr float kSpin = 3;             // degrees per frame
  static constexpr float kRemoveBelowY = 5000;  // content units

  explicit Particles(engine::Engine& engine) : engine_(engine) {}
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;

  // One burst at (x, y) in `group`'s coordinates; colours 0–255.
  void newEmitter(const engine::GroupRef& group, const std::string& type, const std::string& image, float width,
                  float height, int count, float x, float y, BurstSpeeds speeds, int red, int green, int blue);

  size_t liveCount() const { return live_.size(); }
  bool isUpdating() const { return updater_ != 0; }
  int emissions() const { return emissions_; }

 private:
  struct Particle {
    engine::ImageRef image;
    float vx, vy;
    std::string type;
    float startX, startY;
    int emission;
  };
  void update();
  float uniform(float lo, float hi);

  engine::Engine& engine_;
  std::vector<Particle> live_;
  int emissions_ = 0;
  engine::ListenerId updater_ = 0;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
