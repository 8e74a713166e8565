#pragma once
// What a screen answers. Each screen is one object that registers once with the director; the
// director calls `leave` on the screen going and, once the change is reported, `enter` on the
// screen coming, hands presses and the back action only to the screen that is up, and a change of
// the screen's shape to every screen. A screen
// whose entrance has ended calls `ScreenDirector::arrived`, which opens input only if that screen
// is still the one up.
#include <vector>

#include "app/shell/button_event.h"
#include "app/shell/cursor_target.h"
#include "app/shell/screen.h"
#include "app/shell/screen_geometry.h"

namespace flindle {

class ScreenContract {
 public:
  // The director has made this screen the one up; `from` was up before.
  virtual void enter(Screen from) { (void)from; }
  // Another screen is about to be made the one up.
  virtual void leave(Screen to) { (void)to; }
  // A press while this screen is up and input is open; true when the screen acted on it.
  virtual bool press(const ButtonEvent& event) {
    (void)event;
    return false;
  }
  // Keys this screen takes on every key path and edition, pressed or not, whether or not input is
  // open: the platform takes no default action for them.
  virtual bool takesKey(const ButtonEvent& event) {
    (void)event;
    return false;
  }
  // The back button or key while this screen is up and input is open.
  virtual void back() {}
  // Where the remote's up and down keys move the cursor on this screen, top to bottom.
  virtual std::vector<CursorTarget> cursorTargets() { return {}; }
  // The screen changed shape (up or not): what hangs on its edges moves to the new geometry.
  virtual void relayout(const ScreenGeometry& before) { (void)before; }

 protected:
  ~ScreenContract() = default;
};

}  // namespace flindle
