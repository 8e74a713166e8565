#pragma once
// `buttonTouched`: the one dispatcher of every named button and every key that acts on a button.
// It decides from the button's name (or the key and the cursor's target) and the screen state what
// happens, records the child's choices, starts the screen change and plays the click and voice.
#include <cstdint>
#include <optional>
#include <string>

#include "app/menus/menu_audio.h"
#include "app/shell/screen.h"
#include "engine/core/lifetime.h"
#include "engine/display/geometry.h"
#include "engine/input/key_event.h"
#include "engine/input/touch_event.h"

namespace engine {
struct Event;
class DisplayObject;
}  // namespace engine

namespace flindle {

class MenuServices;
struct ChoiceRow;

// The `id` carried by the two windows of the upfront offers.
inline constexpr int kWindowId = 1;

// One input as the dispatcher sees it: a touch on a button, a raw key or a normalised remote key.
struct ButtonEvent {
  std::string phase;  // touches and remote keys: "began" …; raw keys: "down" or "up"
  std::string name;   // the touched button's name; empty for keys
  int id = 0;
  std::optional<std::string> keyName;     // keys only
  std::optional<engine::Point> position;  // touches only, content coordinates

  static ButtonEvent fromTouch(const engine::TouchEvent& touch);
  static ButtonEvent fromRawKey(const engine::KeyEvent& key);
  static ButtonEvent fromRemoteKey(const engine::Event& event);
};

class ButtonDispatcher {
 public:
  explicit ButtonDispatcher(MenuServices& app) : app_(app), audio_(app) {}

  // Carries out the first routing row the press matches; true only where the platform must take
  // no default action (the back event, on an edition that handles it, off a TV box).
  bool buttonTouched(const ButtonEvent& event);
  bool isPress(const ButtonEvent& event) const;

  // Makes an object a button of this dispatcher.
  void attach(engine::DisplayObject& button);
  // The key paths of this edition and device: remote keys on a TV box, else raw keys where the
  // edition gives them to the buttons, else none.
  void attachKeys();
  MenuAudio& audio() { return audio_; }

 private:
  void route(const ButtonEvent& event);
  bool cursorOn(const ButtonEvent& event, const char* target, Screen state) const;
  bool gateHidden() const;
  void playAction();
  void backAction();
  void choose(const ChoiceRow& row);
  void chooseType(int gameplayType, Screen next);
  void chooseGame(int gameplayMatch, Screen next);
  void chooseRange(int gameplayRange, Screen next);
  void chooseMode(int gameplayMode, Screen next);
  void openLink(const std::string& url);
  // The window rows remember the touch they took, so that the same touch passed on to the
  // surround beneath does not also close the screen.
  void rememberWindowPress(const ButtonEvent& event);
  bool isWindowPress(const ButtonEvent& event) const;
  MenuServices& app_;
  MenuAudio audio_;
  std::uint64_t windowPressFrame_ = ~std::uint64_t(0);
  engine::Point windowPressAt_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
