#pragma once
// The keys an upfront offer answers, in every edition, so that a device without touch is never
// stuck on one; the offer's screen hands them here from its `takesKey` and `press`. Back (Escape,
// Backspace, a controller's B) runs the offer's back action, which leaves it as a touch on the
// surround does; the arrows move a cursor over the offer's buttons (its screen's cursor targets)
// and enter (select, buttonA) presses the button under it as a touch at its middle would. The
// cursor rests on the offer's window, and shows from the first arrow.
#include <functional>
#include <string>

#include "app/shell/button_event.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class PromoServices;

class UpfrontKeys {
 public:
  // group: the offer's, which holds its buttons; restOn: the button the cursor starts on;
  // back: the offer's back action.
  UpfrontKeys(PromoServices& app, std::function<engine::Group*()> group, std::string restOn,
              std::function<void()> back)
      : app_(app), group_(std::move(group)), restOn_(std::move(restOn)), back_(std::move(back)) {}

  // Whether this is a key an offer answers, pressed or not.
  static bool takesKey(const ButtonEvent& event);
  // A key pressed while the offer is up and input is open; true when it was one of the offer's.
  bool press(const ButtonEvent& event);
  // At the offer's opening: the cursor rests on its window, hidden.
  void rest();
  void hideRing();

  // The button the cursor is on, and whether it shows.
  const std::string& cursorOn() const { return at_; }
  bool cursorShows() const { return ring_ && ring_->isVisible; }

 private:
  void move(int step);
  void pressUnder();
  void showRing();
  PromoServices& app_;
  std::function<engine::Group*()> group_;
  std::string restOn_;
  std::function<void()> back_;
  std::string at_;
  engine::ImageRef ring_;
  std::string ringFile_;
};

}  // namespace flindle
