/*
 * Turns touches, raw keys and remote keys into one ButtonEvent, where a set keyName is what marks
 * a key.
 */
#include "app/shell/button_event.h"

#include "engine/display/display_object.h"
#include "engine/input/event.h"

namespace flindle {

ButtonEvent ButtonEvent::fromTouch(const engine::TouchEvent& touch) {
  ButtonEvent event;
  event.phase = engine::touchPhaseName(touch.phase);
  // A touch with no target keeps an empty name and id 0.
  if (touch.target) {
    event.name = touch.target->name;
    event.id = touch.target->id;
  }
  event.position = engine::Point{touch.x, touch.y};
  return event;
}

ButtonEvent ButtonEvent::fromRawKey(const engine::KeyEvent& key) {
  ButtonEvent event;
  event.phase = key.phase;
  event.keyName = key.keyName;
  return event;
}

ButtonEvent ButtonEvent::fromRemoteKey(const engine::Event& remote) {
  ButtonEvent event;
  const auto& fields = remote.fields;
  if (fields.contains("phase") && fields["phase"].is_string()) event.phase = fields["phase"].get<std::string>();
  std::string key;
  if (fields.contains("keyName") && fields["keyName"].is_string()) key = fields["keyName"].get<std::string>();
  // Set even when the field is missing or not text: an empty keyName still makes isTouch() false.
  event.keyName = key;
  return event;
}

}  // namespace flindle
