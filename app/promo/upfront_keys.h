#pragma once
// Keys on an upfront offer, in every edition, so that a device without touch is never stuck on
// one: back (Escape, Backspace, a controller's B) leaves it as a touch on the surround does; the
// arrows move a cursor over the offer's buttons (its screen's cursor targets) and enter (select,
// buttonA) presses the button under it as a touch at its middle would. The cursor rests on the
// offer's window, and shows from the first arrow.
#include <functional>
#include <string>

#include "app/shell/screen.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/input/key_event.h"

namespace flindle {

class PromoServices;

class UpfrontKeys {
 public:
  // group: the offer's, which holds its buttons; restOn: the button the cursor starts on;
  // close: what a touch on the surround runs after closing input and the click.
  UpfrontKeys(PromoServices& app, Screen screen, std::function<engine::Group*()> group, std::string restOn,
              std::function<void()> close)
      : app_(app), screen_(screen), group_(std::move(group)), restOn_(std::move(restOn)), close_(std::move(close)) {}

  // From the offer's opening to its close.
  void listen();
  void stop();

  // The button the cursor is on, and whether it shows.
  const std::string& cursorOn() const { return at_; }
  bool cursorShows() const { return ring_ && ring_->isVisible; }

 private:
  bool key(const engine::KeyEvent& key);
  void move(int step);
  void press();
  void showRing();
  void hideRing();
  PromoServices& app_;
  Screen screen_;
  std::function<engine::Group*()> group_;
  std::string restOn_;
  std::function<void()> close_;
  std::string at_;
  engine::ImageRef ring_;
  std::string ringFile_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
