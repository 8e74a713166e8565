/*
 * Looks up names and native codes for keyboard keys and controller buttons. Each lookup scans its
 * own table, whose rows carry one code per platform convention, and Codes::in picks the one asked
 * for. Letters and digits are computed from their position instead. A successful lookup fills in
 * the name and code but leaves the phase to the caller; a failed one leaves the event untouched.
 */
#include "engine/backend/sdl/sdl_keys.h"

namespace engine {

namespace {

constexpr int kNo = kNoNativeKeyCode;

// The tables fill this by position, so the order Android, Windows, macOS must match every row.
struct Codes {
  int android, windows, macos;
  int in(NativeKeyCodes codes) const {
    switch (codes) {
      case NativeKeyCodes::Android: return android;
      case NativeKeyCodes::Windows: return windows;
      case NativeKeyCodes::MacOS: return macos;
    }
    return kNo;
  }
};

// macOS virtual key codes of the letters a–z and the digits 0–9 (they follow the keyboard's
// layout, not the alphabet).
constexpr int kMacLetters[26] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                 45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
// Indexed by the digit itself, from 0. The codes do not run in order: 5 is 23 but 6 is 22, so they
// cannot be had by adding an offset.
constexpr int kMacDigits[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// Returns true even when the code is kNo: a key known by name but without a code on this platform
// still counts as found, as SDLK_AC_BACK does on macOS with "back" and -1.
bool named(KeyEvent& out, const char* name, int code) {
  out.keyName = name;
  out.nativeKeyCode = code;
  return true;
}

}  // namespace

NativeKeyCodes nativeKeyCodesFor(const std::string& platformName) {
  // The match is exact, case included; any other name, even an empty one, gets Android codes.
  if (platformName == "Win") return NativeKeyCodes::Windows;
  if (platformName == "Mac OS X") return NativeKeyCodes::MacOS;
  return NativeKeyCodes::Android;
}

bool keyFromKeyboard(SDL_Keycode key, NativeKeyCodes codes, KeyEvent& out) {
  struct Entry {
    SDL_Keycode key;
    const char* name;
    Codes codes;
  };
  static constexpr Entry kKeys[] = {
      {SDLK_UP, "up", {19, 38, 126}},
      {SDLK_DOWN, "down", {20, 40, 125}},
      {SDLK_LEFT, "left", {21, 37, 123}},
      {SDLK_RIGHT, "right", {22, 39, 124}},
      // Enter stands in for the D-pad's centre, as a TV box's keyboard reports it.
      {SDLK_RETURN, "enter", {23, 13, 36}},
      {SDLK_KP_ENTER, "enter", {23, 13, 76}},
      {SDLK_SPACE, "space", {62, 32, 49}},
      {SDLK_TAB, "tab", {61, 9, 48}},
      // Escape and Backspace stand in for the remote's Back key on a desktop.
      {SDLK_ESCAPE, "back", {4, 27, 53}},
      {SDLK_BACKSPACE, "back", {4, 8, 51}},
      {SDLK_AC_BACK, "back", {4, 166, kNo}},
      {SDLK_MENU, "menu", {82, 93, 110}},
      {SDLK_AUDIOPLAY, "mediaPlayPause", {85, 179, kNo}},
      {SDLK_AUDIOPREV, "mediaRewind", {89, 177, kNo}},
      {SDLK_AUDIONEXT, "mediaFastForward", {90, 176, kNo}},
      {SDLK_LEFTBRACKET, "[", {71, 219, 33}},
      {SDLK_RIGHTBRACKET, "]", {72, 221, 30}},
  };
  for (const auto& entry : kKeys)
    if (entry.key == key) return named(out, entry.name, entry.codes.in(codes));
  // SDL's letter keycodes are the lowercase ASCII characters, whether or not Shift is held. For
  // "c", i is 2, giving 31 on Android, 67 on Windows and 8 on macOS.
  if (key >= SDLK_a && key <= SDLK_z) {
    const int i = key - SDLK_a;
    out.keyName = std::string(1, static_cast<char>(key));
    out.nativeKeyCode = Codes{29 + i, 'A' + i, kMacLetters[i]}.in(codes);
    return true;
  }
  // For "5", i is 5, giving 12 on Android, 53 on Windows and 23 on macOS. Keypad digits have
  // keycodes of their own outside this range and end up at false.
  if (key >= SDLK_0 && key <= SDLK_9) {
    const int i = key - SDLK_0;
    out.keyName = std::string(1, static_cast<char>(key));
    out.nativeKeyCode = Codes{7 + i, '0' + i, kMacDigits[i]}.in(codes);
    return true;
  }
  return false;
}

// Buttons that share a name with a key may still differ in code: D-pad up and the up arrow are
// both "up", 19 on Android, but on Windows 203 and 38.
bool keyFromController(SDL_GameControllerButton button, NativeKeyCodes codes, KeyEvent& out) {
  struct Entry {
    SDL_GameControllerButton button;
    const char* name;
    Codes codes;
  };
  // Windows has gamepad virtual keys; macOS has none, so there the D-pad takes the arrows' codes.
  static constexpr Entry kButtons[] = {
      {SDL_CONTROLLER_BUTTON_A, "buttonA", {96, 195, kNo}},
      {SDL_CONTROLLER_BUTTON_B, "buttonB", {97, 196, kNo}},
      {SDL_CONTROLLER_BUTTON_X, "buttonX", {99, 197, kNo}},
      {SDL_CONTROLLER_BUTTON_Y, "buttonY", {100, 198, kNo}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "up", {19, 203, 126}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down", {20, 204, 125}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", {21, 205, 123}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right", {22, 206, 124}},
      {SDL_CONTROLLER_BUTTON_START, "menu", {82, 207, kNo}},
      {SDL_CONTROLLER_BUTTON_BACK, "back", {4, 208, kNo}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulderButton1", {102, 200, kNo}},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulderButton1", {103, 199, kNo}},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftJoyStickButton", {106, 209, kNo}},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightJoyStickButton", {107, 210, kNo}},
      {SDL_CONTROLLER_BUTTON_GUIDE, "buttonMode", {110, kNo, kNo}},
  };
  for (const auto& entry : kButtons)
    if (entry.button == button) return named(out, entry.name, entry.codes.in(codes));
  return false;
}

}  // namespace engine
