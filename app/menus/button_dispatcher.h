#pragma once
// `buttonTouched`: the one entry of every named button and every key that acts on a button. A
// press goes to the screen up; one it does not take that means back is that screen's back action,
// and clicks whether or not the screen acts on it.
#include <string>

#include "app/menus/menu_audio.h"
#include "app/shell/button_event.h"
#include "engine/base/lifetime.h"
#include "engine/input/key_event.h"

namespace engine {
class DisplayObject;
}  // namespace engine

namespace flindle {

class MenuServices;

// The `id` carried by the two windows of the upfront offers.
inline constexpr int kWindowId = 1;

class ButtonDispatcher {
 public:
  explicit ButtonDispatcher(MenuServices& app) : app_(app), audio_(app) {}

  // Hands a press to the screen up; true only where the platform must take no default action
  // (the back event, on an edition that handles it, off a TV box).
  bool buttonTouched(const ButtonEvent& event);
  bool isPress(const ButtonEvent& event) const;

  // Makes an object a button of this dispatcher.
  void attach(engine::DisplayObject& button);
  // The key paths of this edition and device: remote keys on a TV box, else raw keys, which reach
  // only a screen that takes keys everywhere (the gate) where the edition gives no keys to buttons.
  // Called again when the device turns out to be remote-driven, it replaces the paths it attached.
  void attachKeys();
  MenuAudio& audio() { return audio_; }

  // The target the remote cursor rests on, which a cursor key presses; empty on touch devices. The
  // screens set it where they place the cursor, the remote's cursors as they move it.
  const std::string& currentCursorSelect() const { return currentCursorSelect_; }
  void setCurrentCursorSelect(std::string target) { currentCursorSelect_ = std::move(target); }

 private:
  bool rawKey(const engine::KeyEvent& key);
  MenuServices& app_;
  MenuAudio audio_;
  std::string currentCursorSelect_;
  engine::Lifetime lifetime_;
  engine::Lifetime keysLifetime_;  // the key paths attachKeys made
};

}  // namespace flindle
