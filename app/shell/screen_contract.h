#pragma once
// What a screen tells the director, and the director tells a screen. A screen registers once; the
// director calls `leave` on the screen going and, once the change is reported, `enter` on the
// screen coming. A screen whose entrance has ended calls `ScreenDirector::arrived`, which
// opens input only if that screen is still the one up.
#include "app/shell/screen.h"

namespace flindle {

class ScreenContract {
 public:
  // The director has made this screen the one up; `from` was up before.
  virtual void enter(Screen from) { (void)from; }
  // Another screen is about to be made the one up.
  virtual void leave(Screen to) { (void)to; }

 protected:
  ~ScreenContract() = default;
};

}  // namespace flindle
