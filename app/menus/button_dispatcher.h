#pragma once
// `buttonTouched`: the one entry of every named button and every key that acts on a button. The
// parents menu's links and the offers' parts answer first, on whatever screen (an offer still
// fading out under the title swallows its touches); then the screen up takes the press or the
// back action; then the selection choices, rows of a table, record the child's choice, start the
// screen change and play the click and voice.
#include <cstdint>
#include <optional>
#include <string>

#include "app/game/game_options.h"
#include "app/menus/menu_audio.h"
#include "app/shell/button_event.h"
#include "app/shell/screen.h"
#include "engine/base/lifetime.h"
#include "engine/display/geometry.h"
#include "engine/display/touch_event.h"
#include "engine/input/key_event.h"

namespace engine {
class DisplayObject;
}  // namespace engine

namespace flindle {

class MenuServices;
struct ChoiceRow;

// The `id` carried by the two windows of the upfront offers.
inline constexpr int kWindowId = 1;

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
  // The parents menu's links and the offers' window and surround; true when the press was theirs.
  bool answerOnEveryScreen(const ButtonEvent& event);
  bool cursorOn(const ButtonEvent& event, const char* target, Screen state) const;
  bool gateHidden() const;
  void choose(const ChoiceRow& row);
  void chooseType(GameFamily family, Screen next);
  void chooseGame(const GameMode& game, Screen next);
  void chooseRange(int range, Screen next);
  void chooseMode(PlayMode mode, Screen next);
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
