/*
 * Turns touches, remote keys and raw keys into ButtonEvents and brings them together in
 * buttonTouched. Raw keys pass through rawKey first, which may drop them. The director then offers
 * a press to a screen, and a back press it does not take becomes the back action.
 */
#include "app/menus/button_dispatcher.h"

#include "app/menus/menu_services.h"
#include "engine/input/event.h"

namespace flindle {

void ButtonDispatcher::attach(engine::DisplayObject& button) {
  button.setTouchListener(
      [this](const engine::TouchEvent& touch) { return buttonTouched(ButtonEvent::fromTouch(touch)); });
}

void ButtonDispatcher::attachKeys() {
  engine::Engine& engine = app_.engine();
  // Drops the listeners of an earlier call before new ones are added; otherwise one key press
  // could act twice.
  keysLifetime_.reset();
  if (app_.deviceFlags.isTvBox) {
    engine.events().add(
        "onFTVKey", [this](const engine::Event& e) { return buttonTouched(ButtonEvent::fromRemoteKey(e)); }, keysLifetime_);
  } else {
    engine.input().addKeyListener([this](const engine::KeyEvent& k) { return rawKey(k); }, keysLifetime_);
  }
}

bool ButtonDispatcher::rawKey(const engine::KeyEvent& key) {
  ButtonEvent event = ButtonEvent::fromRawKey(key);
  // Editions that give no keys to the buttons still give them to a screen that takes keys everywhere.
  if (!app_.version.can.rawKeysToButtons && !app_.director.takesKey(event)) return false;
  return buttonTouched(event);
}

bool ButtonDispatcher::isPress(const ButtonEvent& event) const {
  // With input closed, neither the screen nor the back action gets the event, yet buttonTouched
  // still returns its handled value.
  if (!app_.director.inputOpen()) return false;
  if (event.phase == "began") return true;
  return event.keyName && event.phase == "down" && *event.keyName != "menu";
}

bool ButtonDispatcher::buttonTouched(const ButtonEvent& event) {
  bool backEvent = event.keyName ? (*event.keyName == "buttonB" || *event.keyName == "back") : event.name == "back";
  // Settled before the press, because the press can change the screen that the director answers
  // for.
  bool handled = (backEvent && app_.version.can.backKeyHandled && !app_.deviceFlags.isTvBox) ||
                 (event.keyName && app_.director.takesKey(event));
  if (isPress(event) && !app_.director.press(event) && event.isBack()) {
    app_.director.back();
    audio_.click();
  }
  return handled;
}

}  // namespace flindle
