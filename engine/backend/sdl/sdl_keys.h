#pragma once
// Names and native key codes of keyboard keys and controller buttons. The codes follow the
// convention of the platform name the device reports: Windows virtual keys on "Win", macOS virtual
// key codes on "Mac OS X", and Android key codes everywhere else ("Android", "Linux"…): D-pad and
// arrows 19–22, centre 23 (Enter), back 4 (Escape, Backspace), menu 82, media 85/89/90, gamepad
// A/B/X/Y 96/97/99/100.
// A key without a code in its platform's convention carries kNoNativeKeyCode.
#include <SDL.h>

#include <string>

#include "engine/input/key_event.h"

namespace engine {

enum class NativeKeyCodes { Android, Windows, MacOS };
inline constexpr int kNoNativeKeyCode = -1;

NativeKeyCodes nativeKeyCodesFor(const std::string& platformName);

// False for keys the game has no name for.
bool keyFromKeyboard(SDL_Keycode key, NativeKeyCodes codes, KeyEvent& out);
bool keyFromController(SDL_GameControllerButton button, NativeKeyCodes codes, KeyEvent& out);

}  // namespace engine
