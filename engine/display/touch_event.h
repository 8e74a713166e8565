#pragma once
// A touch in content coordinates, with the object it is being delivered to.
#include <string>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

const char* touchPhaseName(TouchPhase phase);
bool parseTouchPhase(const std::string& text, TouchPhase& phase);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            // content coordinates
  float xStart = 0, yStart = 0;  // where this touch began
  int touchId = 0;
  DisplayObject* target = nullptr;  // set for each object the event is offered to
};

}  // namespace engine
