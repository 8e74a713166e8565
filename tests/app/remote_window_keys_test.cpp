// The desktop window's own key and controller events, through the real SDL event loop, reach a TV
// edition as normalised remote keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/input/event.h"
#include "tests/support/app_fixture.h"

namespace {

// Fields not set here stay zero through event{}. SDL_PushEvent copies the event into the queue, so
// the local one may go out of scope.
void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// The event stores the button as a Uint8, hence the cast from the enum.
void pushButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.button = static_cast<Uint8>(button);
  SDL_PushEvent(&event);
}

TEST(RemoteWindowKeysTest, TheWindowsKeyboardAndControllerEventsArriveAsRemoteKeysOnATvBox) {
  testing_support::TempDir documents;
  flindle::Scenario scenario(testing_support::appSetup(documents.path(), "Amazon FTV"));
  scenario.waitMs(500);
  std::vector<std::string> posted;
  // Declared after posted, so it is destroyed before the vector that the listener writes to.
  engine::Lifetime listening;
  scenario.engine().events().add(
      "onFTVKey",
      [&](const engine::Event& event) {
        posted.push_back(event.fields.value("keyName", std::string()) + " " +
                         event.fields.value("phase", std::string()));
        return false;
      },
      listening);

  engine::SdlWindow window({});
  ASSERT_TRUE(window.isOpen()) << window.error();
  engine::FontLibrary fonts;
  // Queued before run starts, so the events wait in SDL's queue until the window's loop takes
  // them, in this order.
  pushKey(SDL_KEYDOWN, SDLK_RIGHT);
  pushKey(SDL_KEYUP, SDLK_RIGHT);
  pushKey(SDL_KEYDOWN, SDLK_RETURN);
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  pushKey(SDL_KEYDOWN, SDLK_SPACE);  // no remote key
  pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
  pushButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B);
  pushButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  int frames = 0;
  // Closing the window on the second frame is what ends the loop.
  window.run(scenario.engine(), fonts, [&] {
    scenario.app().step();
    if (++frames >= 2) window.close();
  });
  // Nine events go in and eight come out, since the space bar has no remote key. Down events
  // arrive as "began" and up events as "ended". Return arrives as "select", while the controller's
  // A keeps its own name.
  EXPECT_EQ(posted, (std::vector<std::string>{"right began", "right ended", "select began", "back began",
                                              "buttonA began", "back began", "back ended", "down began"}));
}

}  // namespace
