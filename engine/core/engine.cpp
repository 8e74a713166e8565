#include "engine/core/engine.h"

namespace engine {

Engine::Engine(Platform& platform, EngineOptions options)
    : platform_(platform),
      resources_(options.resourceDirectory),
      documents_(options.documentsDirectory),
      area_(ContentArea::fit(platform.device().screenPixelWidth, platform.device().screenPixelHeight, 512, 384,
                             options.safeInsets)),
      display_(resources_, diagnostics_, area_,
               [&platform](const std::string& file, float size, const std::string& text) {
                 return platform.measureText(file, size, text);
               }),
      mixer_(platform.audio(), resources_, diagnostics_),
      alerts_(display_, display_.overlay()),
      videos_(resources_, display_.overlay()),
      network_(options.network) {
  input_.setRoots({&display_.root(), &display_.overlay()});
  timers_.reserve(64);
  tweens_.reserve(256);
  frameListeners_.reserve(32);
}

void Engine::step() {
  ++frames_;
  nowMs_ = static_cast<double>(frames_) * kFrameMs;
  frameListeners_.run(kFrameMs);
  timers_.advance(nowMs_);
  tweens_.advance(nowMs_);
  videos_.advance(nowMs_, kFrameMs);
  // After the clocks of timers and tweens have moved on, so what a report starts is timed from
  // this frame.
  network_.deliver();
  mixer_.advance(nowMs_);
}

bool Engine::touch(const TouchEvent& event) {
  if (alerts_.isShowing()) {
    // An alert is modal for touches: only its buttons answer.
    input_.touch(event);
    return true;
  }
  return input_.touch(event);
}

bool Engine::key(const KeyEvent& event) {
  if (alerts_.isShowing()) return alerts_.key(event);
  return input_.key(event);
}

void Engine::openURL(const std::string& url) {
  if (urlObserver_) urlObserver_(url);
  platform_.openURL(url);
}

}  // namespace engine
