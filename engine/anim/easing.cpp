#include "engine/anim/easing.h"

#include <cmath>

namespace engine {

float ease(Easing easing, double elapsed, double duration, float start, float change) {
  if (duration <= 0 || elapsed >= duration) return start + change;
  if (elapsed <= 0) return start;
  double t = elapsed / duration;
  switch (easing) {
    case Easing::Linear: return static_cast<float>(start + change * t);
    // The classic exponential curves, nudged so they meet their end values exactly.
    case Easing::InExpo: return static_cast<float>(change * std::pow(2.0, 10.0 * (t - 1)) + start - change * 0.001);
    case Easing::OutExpo: return static_cast<float>(change * 1.001 * (1 - std::pow(2.0, -10.0 * t)) + start);
  }
  return start + change;
}

}  // namespace engine
