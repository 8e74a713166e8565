#pragma once
// Keys on an upfront offer, in every edition, so that a device without touch is never stuck on
// one: back (Escape, Backspace, a controller's B) leaves it as a touch on the surround does, and
// enter (select, buttonA) opens the parental gate towards its link as a touch on the window does.
#include <functional>

#include "app/shell/gate_destination.h"
#include "app/shell/screen.h"
#include "engine/base/lifetime.h"
#include "engine/input/key_event.h"

namespace flindle {

class PromoServices;

class UpfrontKeys {
 public:
  // close: what a touch on the surround runs after closing input and the click.
  UpfrontKeys(PromoServices& app, Screen screen, GateDestination towards, std::function<void()> close)
      : app_(app), screen_(screen), towards_(towards), close_(std::move(close)) {}

  // From the offer's opening to its close.
  void listen();
  void stop() { lifetime_.reset(); }

 private:
  bool key(const engine::KeyEvent& key);
  PromoServices& app_;
  Screen screen_;
  GateDestination towards_;
  std::function<void()> close_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
