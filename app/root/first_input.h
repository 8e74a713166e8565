#pragma once
// A device with no touch points and no word on how it is driven (a browser on a TV or a desktop)
// learns it from its first input: a key or a controller's button makes it remote-driven from then
// on, as a TV box (an offer up closes, the title loses its parents' and promotion buttons, the
// cursors take over); a touch or a click keeps touch play.
#include "engine/base/lifetime.h"
#include "engine/input/key_event.h"

namespace flindle {

class App;

class FirstInput {
 public:
  explicit FirstInput(App& app) : app_(app) {}

  // At start-up, when the device leaves it to the first input.
  void watch();

 private:
  void keyFirst(engine::KeyEvent& key);
  void becomeRemoteDriven();
  App& app_;
  engine::Lifetime lifetime_;        // the watch, until the first input
  engine::Lifetime replayLifetime_;  // the first key, pressed again for the remote
};

}  // namespace flindle
