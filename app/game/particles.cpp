/*
 * Creates bursts of tinted images and moves them by one frame listener, which is added with the
 * first burst and removed when no particle is left.
 */
#include "app/game/particles.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace flindle {

void Particles::newEmitter(const engine::GroupRef& group, const std::string& type, const std::string& image,
                           float width, float height, int count, float x, float y, BurstSpeeds speeds, int red,
                           int green, int blue) {
  if (!group) return;
  // Numbering starts at 1, which leaves 0 free to mean "none" in update.
  ++emissions_;
  for (int i = 0; i < count; ++i) {
    engine::ImageRef star = engine_.display().newImage(group.get(), image, width, height);
    star->x = x;
    star->y = y;
    star->rotation = uniform(0, 360);
    star->tint = engine::Color::rgb255(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
    live_.push_back(
        {star, uniform(speeds.minX, speeds.maxX), uniform(speeds.minY, speeds.maxY), type, x, y, emissions_});
  }
  group->toFront();
  if (!updater_) updater_ = engine_.frameListeners().add([this](double) { update(); }, lifetime_);
}

float Particles::uniform(float lo, float hi) { return lo + static_cast<float>(engine_.random().unit()) * (hi - lo); }

void Particles::update() {
  int spent = 0;
  for (Particle& p : live_) {
    if (p.type != "fireworks") continue;
    // Speed changes before position: a vy of −10 moves the image by −9.5 in the first frame and
    // reaches 0 in the twentieth.
    p.vy += kGravity;
    p.image->x += p.vx;
    p.image->y += p.vy;
    p.image->rotation += kSpin;
    if (p.image->y > kRemoveBelowY) spent = p.emission;
  }
  // One emission at most leaves per frame, the last one noted.
  if (spent != 0) {
    // The images must leave the display while their records still exist to reach them.
    for (Particle& p : live_)
      if (p.emission == spent) p.image->removeSelf();
    live_.erase(std::remove_if(live_.begin(), live_.end(), [spent](const Particle& p) { return p.emission == spent; }),
                live_.end());
  }
  if (live_.empty()) {
    engine_.frameListeners().remove(updater_);
    // Without this reset the next burst would add no listener and hang still.
    updater_ = 0;
  }
}

}  // namespace flindle
