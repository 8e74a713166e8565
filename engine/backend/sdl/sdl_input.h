#pragma once
// Turns SDL's pointer, touch, keyboard and game-controller events into the engine's touches and
// keys, for every window built on SDL: the left mouse button as a touch, one finger at a time,
// keys and controller buttons named in the device's native codes, controllers opened as they
// arrive and closed with this object.
#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/sdl_keys.h"

namespace engine {

class Engine;

class SdlInput {
 public:
  explicit SdlInput(NativeKeyCodes keyCodes) : keyCodes_(keyCodes) {}
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Gives an input event to the engine; false for events that are not input.
  bool handle(const SDL_Event& event, Engine& engine);

 private:
  NativeKeyCodes keyCodes_;
  std::vector<SDL_GameController*> controllers_;
  bool mouseDown_ = false;
  SDL_FingerID activeFinger_ = -1;
};

}  // namespace engine
