#pragma once
// Screen moves all ease out exponentially; this keeps the call sites short.
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace flindle {

inline engine::TweenId easeTo(engine::Engine& engine, const engine::ObjectRef& object,
                              std::vector<engine::PropertyTarget> targets, double ms,
                              std::function<void()> onComplete = {}, double delayMs = 0) {
  if (!object) return 0;
  return engine.tweens().to(
      object, std::move(targets),
      {.time = ms, .delay = delayMs, .easing = engine::Easing::OutExpo, .onComplete = std::move(onComplete)});
}

}  // namespace flindle
