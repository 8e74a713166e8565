#include "engine/backend/sdl/sdl_keys.h"

namespace engine {

bool keyFromKeyboard(SDL_Keycode key, KeyEvent& out) {
  struct Entry {
    SDL_Keycode key;
    const char* name;
    int code;
  };
  static constexpr Entry kKeys[] = {
      {SDLK_UP, "up", 19},          {SDLK_DOWN, "down", 20},       {SDLK_LEFT, "left", 21},
      {SDLK_RIGHT, "right", 22},    {SDLK_RETURN, "enter", 66},    {SDLK_KP_ENTER, "enter", 66},
      {SDLK_SPACE, "space", 62},    {SDLK_ESCAPE, "back", 4},      {SDLK_BACKSPACE, "back", 4},
      {SDLK_AC_BACK, "back", 4},    {SDLK_MENU, "menu", 82},       {SDLK_TAB, "tab", 61},
      {SDLK_AUDIOPLAY, "mediaPlayPause", 85}, {SDLK_AUDIOPREV, "mediaRewind", 89},
      {SDLK_AUDIONEXT, "mediaFastForward", 90},
  };
  for (const auto& entry : kKeys)
    if (entry.key == key) {
      out.keyName = entry.name;
      out.nativeKeyCode = entry.code;
      return true;
    }
  if (key >= SDLK_a && key <= SDLK_z) {
    out.keyName = std::string(1, static_cast<char>(key));
    out.nativeKeyCode = 29 + (key - SDLK_a);
    return true;
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    out.keyName = std::string(1, static_cast<char>(key));
    out.nativeKeyCode = 7 + (key - SDLK_0);
    return true;
  }
  return false;
}

bool keyFromController(SDL_GameControllerButton button, KeyEvent& out) {
  struct Entry {
    SDL_GameControllerButton button;
    const char* name;
    int code;
  };
  static constexpr Entry kButtons[] = {
      {SDL_CONTROLLER_BUTTON_A, "buttonA", 96},        {SDL_CONTROLLER_BUTTON_B, "buttonB", 97},
      {SDL_CONTROLLER_BUTTON_X, "buttonX", 99},        {SDL_CONTROLLER_BUTTON_Y, "buttonY", 100},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "up", 19},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down", 20},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", 21},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right", 22},
      {SDL_CONTROLLER_BUTTON_START, "menu", 82},       {SDL_CONTROLLER_BUTTON_BACK, "back", 4},
  };
  for (const auto& entry : kButtons)
    if (entry.button == button) {
      out.keyName = entry.name;
      out.nativeKeyCode = entry.code;
      return true;
    }
  return false;
}

}  // namespace engine
