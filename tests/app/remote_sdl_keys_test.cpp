// The desktop's keyboard and controller, as the SDL backend names and codes them, through the TV
// box's key table of the platform the device reports.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/remote/key_adapter.h"
#include "engine/backend/sdl/sdl_keys.h"

namespace {

using engine::NativeKeyCodes;

// Goes through both halves in turn: the SDL side turns the key into a native code for the
// platform's family, then the app looks that code up in the platform's column. Only nativeKeyCode
// passes between the two, so the event's keyName has no say in the result. Empty means either that
// the SDL side refused the key or that the table has no name for its code; callers can't tell
// which.
std::optional<std::string> remoteNameOfKeyboard(SDL_Keycode key, const std::string& platform) {
  engine::KeyEvent event;
  if (!engine::keyFromKeyboard(key, engine::nativeKeyCodesFor(platform), event)) return std::nullopt;
  return flindle::remoteKeyName(flindle::keyCodeColumnFor(platform), event.nativeKeyCode);
}

// The same two steps for a controller button. The left shoulder shows the second kind of empty
// result: keyFromController accepts it, but the table has no remote name for its code.
std::optional<std::string> remoteNameOfButton(SDL_GameControllerButton button, const std::string& platform) {
  engine::KeyEvent event;
  if (!engine::keyFromController(button, engine::nativeKeyCodesFor(platform), event)) return std::nullopt;
  return flindle::remoteKeyName(flindle::keyCodeColumnFor(platform), event.nativeKeyCode);
}

// Four platform strings share three expectations, because Linux and Android must give the same
// name. SDLK_s, for example, is nothing on those two and "select" on Win and Mac OS X, while
// SDLK_ESCAPE is "back" on the first two and nothing on the others.
TEST(RemoteSdlKeysTest, TheKeyboardDrivesTheTvEditionsOnEveryDesktop) {
  struct Case {
    SDL_Keycode key;
    const char* android;  // Android codes, on Linux too
    const char* windows;  // the simulator's letters on Windows and macOS
    const char* mac;
  };
  // A nullptr says that the key must give no remote name on that platform.
  const Case cases[] = {
      {SDLK_UP, "up", "up", "up"},
      {SDLK_DOWN, "down", "down", "down"},
      {SDLK_LEFT, "left", "left", "left"},
      {SDLK_RIGHT, "right", "right", "right"},
      {SDLK_ESCAPE, "back", nullptr, nullptr},
      {SDLK_MENU, "menu", nullptr, nullptr},
      {SDLK_AUDIOPLAY, "mediaPlayPause", nullptr, nullptr},
      {SDLK_AUDIOPREV, "mediaRewind", nullptr, nullptr},
      {SDLK_AUDIONEXT, "mediaFastForward", nullptr, nullptr},
      {SDLK_s, nullptr, "select", "select"},
      {SDLK_b, nullptr, "back", "back"},
      {SDLK_m, nullptr, "menu", "menu"},
      {SDLK_r, nullptr, "mediaRewind", "mediaRewind"},
      {SDLK_f, nullptr, "mediaFastForward", "mediaFastForward"},
      {SDLK_p, nullptr, "mediaPlayPause", "mediaPlayPause"},
      {SDLK_a, nullptr, nullptr, nullptr},
      {SDLK_RETURN, "select", nullptr, nullptr},
      {SDLK_KP_ENTER, "select", nullptr, nullptr},
      {SDLK_SPACE, nullptr, nullptr, nullptr},
  };
  // A std::string can't be built from a null pointer, so nullptr is caught first and becomes the
  // empty optional that the helpers return.
  auto name = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    EXPECT_EQ(remoteNameOfKeyboard(c.key, "Linux"), name(c.android));
    EXPECT_EQ(remoteNameOfKeyboard(c.key, "Android"), name(c.android));
    EXPECT_EQ(remoteNameOfKeyboard(c.key, "Win"), name(c.windows));
    EXPECT_EQ(remoteNameOfKeyboard(c.key, "Mac OS X"), name(c.mac));
  }
}

// The raw name and the remote name can differ for one button: B is "buttonB" in the event but
// "back" through the table, which goes by the code.
TEST(RemoteSdlKeysTest, AControllerIsATvRemoteOnLinuxAndNamesItsButtonsOnTheRawPath) {
  struct Case {
    SDL_GameControllerButton button;
    const char* rawName;
    const char* remoteName;  // on Linux, through the TV box's table
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "buttonA", "buttonA"},
      {SDL_CONTROLLER_BUTTON_B, "buttonB", "back"},
      {SDL_CONTROLLER_BUTTON_X, "buttonX", "buttonX"},
      {SDL_CONTROLLER_BUTTON_Y, "buttonY", "buttonY"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "up", "up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down", "down"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left", "left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right", "right"},
      {SDL_CONTROLLER_BUTTON_START, "menu", "menu"},
      {SDL_CONTROLLER_BUTTON_BACK, "back", "back"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulderButton1", nullptr},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightJoyStickButton", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rawName);
    engine::KeyEvent event;
    // Asserted, not expected, because the event's fields mean nothing if the button was refused.
    ASSERT_TRUE(engine::keyFromController(c.button, NativeKeyCodes::Android, event));
    EXPECT_EQ(event.keyName, c.rawName);
    EXPECT_EQ(remoteNameOfButton(c.button, "Linux"),
              c.remoteName ? std::optional<std::string>(c.remoteName) : std::nullopt);
  }
  // The gamepad's native codes themselves, as a TV box reports them.
  engine::KeyEvent a, b, x, y;
  // The results needn't be checked here: the loop has already asserted these four buttons with the
  // same code family.
  engine::keyFromController(SDL_CONTROLLER_BUTTON_A, NativeKeyCodes::Android, a);
  engine::keyFromController(SDL_CONTROLLER_BUTTON_B, NativeKeyCodes::Android, b);
  engine::keyFromController(SDL_CONTROLLER_BUTTON_X, NativeKeyCodes::Android, x);
  engine::keyFromController(SDL_CONTROLLER_BUTTON_Y, NativeKeyCodes::Android, y);
  // The codes aren't consecutive: 98 is skipped between B and X.
  EXPECT_EQ((std::vector<int>{a.nativeKeyCode, b.nativeKeyCode, x.nativeKeyCode, y.nativeKeyCode}),
            (std::vector<int>{96, 97, 99, 100}));
}

// One key has an unrelated code in each family: s is 47, 83 and 1. Zero is a real code too, that
// of a on macOS, so success has to be read from the return value and not from the code.
TEST(RemoteSdlKeysTest, LettersAndDigitsCarryTheirPlatformsCodes) {
  struct Case {
    SDL_Keycode key;
    const char* name;
    int android, windows, mac;
  };
  // Android and Windows codes follow the alphabet, so a and z lie 25 apart in both (29 to 54, 65
  // to 90). The macOS ones don't (0 and 6), so a macOS code can't be worked out from a
  // neighbour's.
  const Case cases[] = {
      {SDLK_a, "a", 29, 65, 0},
      {SDLK_s, "s", 47, 83, 1},
      {SDLK_z, "z", 54, 90, 6},
      {SDLK_0, "0", 7, 48, 29},
      {SDLK_1, "1", 8, 49, 18},
      {SDLK_9, "9", 16, 57, 25},
      {SDLK_LEFTBRACKET, "[", 71, 219, 33},
      {SDLK_RIGHTBRACKET, "]", 72, 221, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::KeyEvent android, windows, mac;
    ASSERT_TRUE(engine::keyFromKeyboard(c.key, NativeKeyCodes::Android, android));
    ASSERT_TRUE(engine::keyFromKeyboard(c.key, NativeKeyCodes::Windows, windows));
    ASSERT_TRUE(engine::keyFromKeyboard(c.key, NativeKeyCodes::MacOS, mac));
    EXPECT_EQ(android.keyName, c.name);
    EXPECT_EQ(android.nativeKeyCode, c.android);
    EXPECT_EQ(windows.nativeKeyCode, c.windows);
    EXPECT_EQ(mac.nativeKeyCode, c.mac);
  }
}

}  // namespace
