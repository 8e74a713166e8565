#pragma once
// Touches on an upfront offer: the window (the offer's object whose id is `kWindowId`) opens the
// parental gate towards the offer's link; the close button and the dimmed surround beneath the
// window close the offer. Each acts only while the gate is hidden, since the gate's own touches
// reach the offer beneath; the window and the surround only inside their own areas.
#include <cstdint>
#include <functional>

#include "app/shell/button_event.h"
#include "app/shell/gate_destination.h"
#include "engine/display/geometry.h"

namespace flindle {

class PromoServices;

class UpfrontTouches {
 public:
  // close: what a touch on the surround runs after closing input and the click.
  UpfrontTouches(PromoServices& app, const char* window, const char* surround, GateDestination towards,
                 std::function<void()> close)
      : app_(app), window_(window), surround_(surround), towards_(towards), close_(std::move(close)) {}

  // A touch while the offer is up; true when it was on the offer's.
  bool press(const ButtonEvent& event);
  // Leaves the offer as a touch on the surround does: input closes, the click plays, close runs.
  void leave();

 private:
  bool gateHidden() const;
  // The window remembers the touch it took, so that the same touch passed on to the surround
  // beneath does not also close the offer.
  void rememberWindowPress(const ButtonEvent& event);
  bool isWindowPress(const ButtonEvent& event) const;
  PromoServices& app_;
  const char* window_;
  const char* surround_;
  GateDestination towards_;
  std::function<void()> close_;
  std::uint64_t windowPressFrame_ = ~std::uint64_t(0);
  engine::Point windowPressAt_;
};

}  // namespace flindle
