#pragma once
// One input as the screens see it: a touch on a named button, a raw key or a normalised remote key.
#include <optional>
#include <string>

#include "engine/display/geometry.h"
#include "engine/display/touch_event.h"
#include "engine/input/key_event.h"

namespace engine {
struct Event;
}  // namespace engine

namespace flindle {

struct ButtonEvent {
  std::string phase;  // touches and remote keys: "began" …; raw keys: "down" or "up"
  std::string name;   // the touched button's name; empty for keys
  int id = 0;
  std::optional<std::string> keyName;     // keys only
  std::optional<engine::Point> position;  // touches only, content coordinates

  static ButtonEvent fromTouch(const engine::TouchEvent& touch);
  static ButtonEvent fromRawKey(const engine::KeyEvent& key);
  static ButtonEvent fromRemoteKey(const engine::Event& event);

  bool isTouch() const { return !keyName; }
  bool touched(const char* button) const { return isTouch() && name == button; }
  bool isKey(const char* key) const { return keyName && *keyName == key; }
  // The back button, or a key that means back.
  bool isBack() const { return touched("back") || isKey("buttonB") || isKey("back"); }
};

}  // namespace flindle
