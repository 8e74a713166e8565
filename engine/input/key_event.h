#pragma once
// A raw key or controller button: its name ("left", "enter", "buttonA", "a"…), the platform's native
// key code, and the phase "down" or "up".
#include <string>

namespace engine {

struct KeyEvent {
  std::string keyName;
  int nativeKeyCode = 0;
  std::string phase = "down";  // "down" or "up"
};

}  // namespace engine
