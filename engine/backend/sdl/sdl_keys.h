#pragma once
// Names and native key codes of keyboard keys and controller buttons. Codes follow the Android
// convention (D-pad 19–22, centre 23, back 4, menu 82, media 85/89/90, gamepad A/B/X/Y 96/97/99/100),
// which the platform names "Android" and "Linux" report.
#include <SDL.h>

#include <string>

#include "engine/input/key_event.h"

namespace engine {

// False for keys the game has no name for.
bool keyFromKeyboard(SDL_Keycode key, KeyEvent& out);
bool keyFromController(SDL_GameControllerButton button, KeyEvent& out);

}  // namespace engine
